// The smallest size a window may be given; 0 means no limit.
#pragma once

#include <cstdint>
#include <functional>

namespace lcl {

class TSizeConstraints {
public:
    // OnChange runs after every change.
    explicit TSizeConstraints(std::function<void()> OnChange) : FOnChange(std::move(OnChange)) {}

    int32_t MinWidth() const { return FMinWidth; }
    int32_t MinHeight() const { return FMinHeight; }
    void SetMinWidth(int32_t Value) {
        FMinWidth = Value;
        FOnChange();
    }
    void SetMinHeight(int32_t Value) {
        FMinHeight = Value;
        FOnChange();
    }

private:
    std::function<void()> FOnChange;
    int32_t FMinWidth = 0;
    int32_t FMinHeight = 0;
};

}  // namespace lcl
