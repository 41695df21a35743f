// Small value types shared by the layer's classes.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

namespace lcl {

// Root of everything that can be the Sender of an event.
class TObject {
public:
    virtual ~TObject() = default;
};

// 0x00BBGGRR, as the canvas takes it.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// Left, Top inclusive; Right, Bottom exclusive.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) { return {Left, Top, Right, Bottom}; }

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

enum TPosition : uint8_t { poDesigned, poDesktopCenter };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& CloseAction)>;
// A published handler of a form, as the layout binds it by name.
using TMethod = std::variant<TNotifyEvent, TCloseEvent>;

}  // namespace lcl
