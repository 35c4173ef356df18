/*
 * Implements a tagged value: type_ says which field is meaningful, and the conversion methods
 * switch on it. Scalars and text sit in plain members, while lists and maps live on the heap and
 * are copied deeply. Reading a container from a const value of another type gives a shared empty
 * one, so the returned reference stays valid without allocating.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Integer prefix of a text, like atoi but without undefined behaviour on overflow.
int parseInt(const std::string& s) {
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    char* end = nullptr;
    // strtoll saturates at the limits of long long, so even a very long number reaches the clamps
    // below: "99999999999" gives 2147483647, and "12px" gives 12.
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return 0;
    if (v > 2147483647LL) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int.
    if (v < -2147483648LL) return -2147483647 - 1;
    return static_cast<int>(v);
}

double parseDouble(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Nothing numeric at the front gives 0; otherwise trailing text is ignored, so "1.5x" gives
    // 1.5.
    return end == s.c_str() ? 0.0 : v;
}

int clampToInt(double v) {
    // NaN is unequal to itself. It must be caught first, since it fails both range tests and
    // casting it to int is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(v);
}
}  // namespace

Value::Value(bool v) : type_(Type::BOOLEAN), b_(v) {}
Value::Value(int v) : type_(Type::INTEGER), i_(v) {}
Value::Value(float v) : type_(Type::FLOAT), d_(v) {}
Value::Value(double v) : type_(Type::DOUBLE), d_(v) {}
Value::Value(const char* v) : type_(Type::STRING), s_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), s_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::VECTOR), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept
    : type_(o.type_), b_(o.b_), i_(o.i_), d_(o.d_), s_(std::move(o.s_)), vec_(std::move(o.vec_)),
      map_(std::move(o.map_)) {
    // The source becomes null, so its type does not promise a container that has moved away.
    o.type_ = Type::NONE;
}
Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The deep copy is complete before this object changes, so a throwing allocation leaves it
        // intact, and assigning an element of its own list works.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}
Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        b_ = o.b_;
        i_ = o.i_;
        d_ = o.d_;
        s_ = std::move(o.s_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.type_ = Type::NONE;
    }
    return *this;
}
Value::~Value() = default;

void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    b_ = o.b_;
    i_ = o.i_;
    d_ = o.d_;
    s_ = o.s_;
    // Copying the container copies its elements through this same path, so the two trees share
    // nothing.
    vec_ = o.vec_ ? std::make_unique<ValueVector>(*o.vec_) : nullptr;
    map_ = o.map_ ? std::make_unique<ValueMap>(*o.map_) : nullptr;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN: return b_;
        case Type::INTEGER: return i_ != 0;
        case Type::FLOAT:
        case Type::DOUBLE: return d_ != 0;
        // The match is exact: "0.0" and "False" read as true.
        case Type::STRING: return !(s_.empty() || s_ == "0" || s_ == "false");
        default: return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::BOOLEAN: return b_ ? 1 : 0;
        case Type::INTEGER: return i_;
        case Type::FLOAT:
        case Type::DOUBLE: return clampToInt(d_);
        case Type::STRING: return parseInt(s_);
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN: return b_ ? 1 : 0;
        case Type::INTEGER: return i_;
        case Type::FLOAT:
        case Type::DOUBLE: return d_;
        case Type::STRING: return parseDouble(s_);
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BOOLEAN: return b_ ? "true" : "false";
        case Type::INTEGER: return std::to_string(i_);
        case Type::FLOAT:
        case Type::DOUBLE: {
            char buf[64];
            // The precision hides binary rounding noise: 0.1f held as a double prints as 0.1 with
            // 7 digits, but as 0.100000001490116 with 15.
            std::snprintf(buf, sizeof buf, "%.*g", type_ == Type::FLOAT ? 7 : 15, d_);
            return buf;
        }
        case Type::STRING: return s_;
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const { return vec_ ? *vec_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

ValueVector& Value::asValueVector() {
    // A value of another type is replaced by an empty list, losing its content, so that the caller
    // can fill the result in place.
    if (type_ != Type::VECTOR) *this = Value(ValueVector{});
    return *vec_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) *this = Value(ValueMap{});
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place: INTEGER 1 differs from DOUBLE 1.0, and a FLOAT differs from a
    // DOUBLE holding the same number.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::NONE: return true;
        case Type::BOOLEAN: return b_ == o.b_;
        case Type::INTEGER: return i_ == o.i_;
        case Type::FLOAT:
        case Type::DOUBLE: return d_ == o.d_;
        case Type::STRING: return s_ == o.s_;
        // Type VECTOR goes with a set vec_, and MAP with a set map_, so both sides can be
        // dereferenced.
        case Type::VECTOR: return *vec_ == *o.vec_;
        case Type::MAP: return *map_ == *o.map_;
    }
    return false;
}

}  // namespace engine
