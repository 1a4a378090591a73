#pragma once
// The about box's picture: a satellite above the Earth with the lettering "Velomar".

#include <QImage>
#include <QRect>

namespace velomar {

inline constexpr int AboutPictureWidth = 240;
inline constexpr int AboutPictureHeight = 180;

// The area of the picture that is left as plain dark sky, so that light text
// laid over it stays readable.
inline constexpr QRect AboutTextArea{96, 6, 144, 44};

// The picture, AboutPictureWidth × AboutPictureHeight, opaque.
QImage AboutPicture();

}  // namespace velomar
