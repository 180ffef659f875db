#pragma once
// The splash picture, compiled into the program as pixels from resources/splash.png by the
// build step resources/picture_pixels.cpp: shown without reading or decoding a file.

#include <QImage>

#include <cstdint>

namespace testron::ui::splash_picture {

extern const int width;
extern const int height;
extern const std::uint32_t pixels[];  // row after row, as QImage::Format_RGB32

}  // namespace testron::ui::splash_picture

namespace testron::ui {

// An image over the compiled-in pixels: nothing is copied until it is changed.
inline QImage SplashPicture() {
    return QImage(reinterpret_cast<const uchar*>(splash_picture::pixels), splash_picture::width,
                  splash_picture::height, splash_picture::width * 4, QImage::Format_RGB32);
}

}  // namespace testron::ui
