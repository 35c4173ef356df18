#pragma once
#include <string>

// One sprite sheet (frame list + image) or one single image, loaded into the
// engine's caches, with the number of holders that use it.
class QZTexture {
public:
    explicit QZTexture(std::string imagePath);
    QZTexture(std::string plistPath, std::string imagePath);
    ~QZTexture();
    QZTexture(const QZTexture&) = delete;
    QZTexture& operator=(const QZTexture&) = delete;

    // Count 1 when something was loaded, 0 when both paths are empty.
    void loadTexture();
    // Unloads and empties the paths; a second call does nothing.
    void cleanUpTexture();

    void textureRetain() { ++refCount_; }
    // Unloads when the count was 1 or less.
    void textureRelease();
    int getRefCount() const { return refCount_; }

    const std::string& getPlistPath() const { return plistPath_; }
    const std::string& getImagePath() const { return imagePath_; }

private:
    std::string plistPath_;
    std::string imagePath_;
    int refCount_ = 0;
};
