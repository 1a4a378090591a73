#pragma once
// The program's logo, drawn by code.

#include <QImage>

namespace velomar {

QImage LogoPicture(int size);

}  // namespace velomar
