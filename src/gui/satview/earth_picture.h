#pragma once
// The artwork under the sky chart: the Earth seen from space.

#include <QImage>

namespace velomar {

inline constexpr int kEarthPictureWidth = 244;
inline constexpr int kEarthPictureHeight = 246;

// A fully opaque 32-bit ARGB picture, kEarthPictureWidth x kEarthPictureHeight:
// dark space with stars, a blue globe with land, clouds and a glowing
// atmosphere. Drawn anew on every call; the same picture each time.
QImage EarthPicture();

}  // namespace velomar
