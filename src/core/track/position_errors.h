#pragma once
// The errors of a track's positions against a reference, as a comparison
// worked them out (see compare/error_series.h). The track model reads them
// through this interface for the error kinds of ValueOf; it knows nothing of
// how they were found.

#include "track/value_kinds.h"

namespace velomar {

class IPositionErrors {
public:
    virtual ~IPositionErrors() = default;
    // The error of kind Kind (vk::ErrorHorizontal ... vk::ErrorCross) of the
    // track's position Index, in metres; NaN when the position has none (no
    // valid fix, no reference at its moment, no direction of travel).
    virtual double ErrorValue(TValueKind kind, int index) const = 0;
};

}  // namespace velomar
