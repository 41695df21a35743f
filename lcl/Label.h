// A line of text that names another control; it sizes itself to its text.
#pragma once

#include <string>

#include "lcl/Control.h"

namespace lcl {

class TLabel : public TControl {
public:
    TLabel();

    std::string Caption() const;
    void SetCaption(const std::string& Value);

    void SetProperty(const std::string& Name, const TLayoutValue& Value) override;
    // As wide and high as its text, from its designed top-left corner.
    TRect AutoSizedBounds(const TRect& Offered) const override;
};

}  // namespace lcl
