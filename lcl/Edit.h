// A one-line text box.
#pragma once

#include <string>

#include "lcl/Control.h"

namespace lcl {

class TEdit : public TControl {
public:
    TEdit();

    // The content as UTF-8.
    std::string Text() const;
    void SetText(const std::string& Value);
    // Runs after every change of the content, typed, pasted or set.
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // Runs when Enter is pressed in the box.
    void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }

    void SetEvent(const std::string& Name, const TMethod& Handler) override;

private:
    static void Changed(GtkEditable*, gpointer Self);
    static void Activated(GtkEntry*, gpointer Self);

    TNotifyEvent FOnChange;
    TNotifyEvent FOnActivate;
};

}  // namespace lcl
