#pragma once
// The map window's small pictures, drawn by code: the position marker and the
// pictures beside the three sliders and on the calibration's button.

#include <QImage>

namespace velomar {

// 25 x 27 pixels with alpha: a yellow hand whose index finger points to the
// top-left corner; the fingertip covers pixel (0, 0), the hot spot. Drawn for
// a screen of pixel ratio Ratio (25 Ratio x 27 Ratio device pixels, outline one
// device pixel wide).
QImage HandMarker(double ratio = 1.0);

enum class TSliderPicture {
    Darker,    // brightness slider, low end
    Lighter,   // brightness slider, high end
    ThinPen,   // pen-width slider: a thin coloured track
    ThickPen,  // a thick coloured track
    CloseUp,   // zoom slider, top: a close-up of a map
    Overview,  // zoom slider, bottom: an overview of a map
};

// 25 x 25 pixels, opaque.
QImage SliderPicture(TSliderPicture which);

// 25 x 25 pixels, opaque: the button of the calibration's mode, a track with
// the anchor's cross over a map.
QImage CalibrationPicture();

}  // namespace velomar
