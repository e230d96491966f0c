#pragma once

// The zoom scale the preview and the designer share: the fixed steps that
// zoom in and out walk, and the range any zoom is held to (a fit may fall
// between steps, down to the floor).

#include <algorithm>
#include <array>
#include <optional>

namespace preview {

inline constexpr std::array<double, 9> kZoomSteps = {0.25, 0.5, 0.75, 1.0, 1.25,
                                                     1.5,  2.0, 3.0,  4.0};
inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = kZoomSteps.back();

inline double clampZoom(double zoom)
{
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// The first step above `zoom`; none past the last one.
inline std::optional<double> nextZoomStep(double zoom)
{
    for (double step : kZoomSteps) {
        if (step > zoom + 1e-6)
            return step;
    }
    return std::nullopt;
}

// The first step below `zoom`; none below the first one.
inline std::optional<double> previousZoomStep(double zoom)
{
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it) {
        if (*it < zoom - 1e-6)
            return *it;
    }
    return std::nullopt;
}

} // namespace preview
