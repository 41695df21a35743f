// An area that its OnPaint handler draws. The handler draws on a picture in
// memory of the box's size, which is then shown; so the canvas always holds
// what the screen shows, and reading it back needs no screen.
#pragma once

#include "lcl/Bitmap.h"
#include "lcl/Control.h"
#include "lcl/PopupMenu.h"

namespace lcl {

class TPaintBox : public TControl {
public:
    TPaintBox();

    // The picture last painted, repainted first when the box has changed size
    // or was invalidated since: what it holds is what OnPaint draws now.
    TCanvas& Canvas();
    void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
    // Paints now, not at the next idle moment.
    void Repaint();
    // Marks the picture out of date: the screen is painted again at the next
    // idle moment, and Canvas paints it first when read before then.
    void Invalidate();

    // The menu that a right-click opens; null for none. Not owned.
    void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

    void SetEvent(const std::string& Name, const TMethod& Handler) override;

private:
    static gboolean Exposed(GtkWidget*, GdkEventExpose* Event, gpointer Self);
    static gboolean Pressed(GtkWidget*, GdkEventButton* Event, gpointer Self);
    void PaintBuffer();

    TBitmap FBuffer;
    TNotifyEvent FOnPaint;
    bool FPainting = false;
    bool FInvalid = false;
    TPopupMenu* FPopupMenu = nullptr;
};

}  // namespace lcl
