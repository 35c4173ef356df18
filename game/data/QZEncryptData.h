/*
 * Stores a 32-bit number as its bitwise complement and does sums on the stored word directly. The
 * binary operators copy the left side and reuse the compound ones, and the int overloads cast to
 * unsigned, so a negative operand works by wrapping.
 */
#pragma once
#include <cstdint>

// Keeps a number complemented in memory so that a memory scanner does not find
// the plain value. All arithmetic is modulo 2^32.
class QZEncryptData {
public:
    QZEncryptData() : stored_(~uint32_t{0}) {}
    explicit QZEncryptData(uint32_t value) : stored_(~value) {}

    uint32_t getValue() const { return ~stored_; }
    operator unsigned() const { return ~stored_; }

    // As ~x equals -x - 1, the sum of two stored words is one too low: for 5 and 3, -6 + -4 + 1 =
    // -9, which is ~8.
    QZEncryptData& operator+=(const QZEncryptData& o) { stored_ = stored_ + o.stored_ + 1; return *this; }
    QZEncryptData& operator+=(uint32_t v) { stored_ -= v; return *this; }
    QZEncryptData& operator+=(int v) { return *this += static_cast<uint32_t>(v); }
    // ~o.stored_ is the plain operand, and adding it lowers the value: 5 - 3 gives -6 + 3 = -3,
    // which is ~2.
    QZEncryptData& operator-=(const QZEncryptData& o) { stored_ += ~o.stored_; return *this; }
    QZEncryptData& operator-=(uint32_t v) { stored_ += v; return *this; }
    QZEncryptData& operator-=(int v) { return *this -= static_cast<uint32_t>(v); }

    QZEncryptData operator+(const QZEncryptData& o) const { QZEncryptData r = *this; return r += o; }
    QZEncryptData operator+(uint32_t v) const { QZEncryptData r = *this; return r += v; }
    QZEncryptData operator+(int v) const { QZEncryptData r = *this; return r += v; }
    QZEncryptData operator-(const QZEncryptData& o) const { QZEncryptData r = *this; return r -= o; }
    QZEncryptData operator-(uint32_t v) const { QZEncryptData r = *this; return r -= v; }
    QZEncryptData operator-(int v) const { QZEncryptData r = *this; return r -= v; }

    // The raw complemented word (tests, debugging).
    uint32_t getStored() const { return stored_; }

private:
    uint32_t stored_;
};

inline uint32_t encryptData(uint32_t v) { return ~v; }
inline uint32_t decryptData(uint32_t v) { return ~v; }
