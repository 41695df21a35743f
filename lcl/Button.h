// A push button with a caption.
#pragma once

#include <string>

#include "lcl/Control.h"

namespace lcl {

class TButton : public TControl {
public:
    TButton();

    std::string Caption() const;
    void SetCaption(const std::string& Value);
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    // Runs OnClick as a press of the button does.
    void Click();

    void SetProperty(const std::string& Name, const TLayoutValue& Value) override;
    void SetEvent(const std::string& Name, const TMethod& Handler) override;

private:
    static void Clicked(GtkButton*, gpointer Self);

    TNotifyEvent FOnClick;
};

}  // namespace lcl
