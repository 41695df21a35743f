/*
 * Keeps the components that another one owns, and ends the chain by which layout names are
 * resolved. A derived class handles the names it knows and passes the rest to its base, until
 * SetProperty or SetEvent here throws ELayoutError. The static value helpers check a value's kind
 * before a setter sees it.
 */
#include "lcl/Component.h"

namespace lcl {

TComponent::~TComponent() { DestroyComponents(); }

// Pops from the back because a vector's own destructor promises no order. A second call finds
// nothing left, so a derived destructor may call this earlier than the base does.
void TComponent::DestroyComponents() {
    while (!FComponents.empty()) FComponents.pop_back();
}

void TComponent::SetProperty(const std::string& Name, const TLayoutValue&) { UnknownProperty(Name); }

void TComponent::SetEvent(const std::string& Name, const TMethod&) { UnknownProperty(Name); }

TComponent& TComponent::InsertComponent(std::unique_ptr<TComponent> Component) {
    FComponents.push_back(std::move(Component));
    // The reference outlives later insertions: when the vector grows it moves the pointers, not
    // the components.
    return *FComponents.back();
}

void TComponent::UnknownProperty(const std::string& Name) const {
    throw ELayoutError(FName + " has no property " + Name);
}

int64_t TComponent::IntegerValue(const std::string& Name, const TLayoutValue& Value) {
    if (Value.Kind != TLayoutValue::lvInteger) throw ELayoutError(Name + " takes an integer");
    return Value.Integer;
}

// The answer refers into Value and is valid only as long as Value is.
const std::string& TComponent::StringValue(const std::string& Name, const TLayoutValue& Value) {
    if (Value.Kind != TLayoutValue::lvString) throw ELayoutError(Name + " takes a string");
    return Value.Text;
}

const std::string& TComponent::IdentifierValue(const std::string& Name, const TLayoutValue& Value) {
    if (Value.Kind != TLayoutValue::lvIdentifier) throw ELayoutError(Name + " takes a name");
    return Value.Text;
}

bool TComponent::BooleanValue(const std::string& Name, const TLayoutValue& Value) {
    const std::string& Text = IdentifierValue(Name, Value);
    // The comparison is exact, so "true" is refused.
    if (Text != "True" && Text != "False") throw ELayoutError(Name + " takes True or False");
    return Text == "True";
}

TNotifyEvent TComponent::NotifyHandler(const std::string& Name, const TMethod& Handler) {
    if (!std::holds_alternative<TNotifyEvent>(Handler)) throw ELayoutError(Name + " takes a handler of (Sender)");
    return std::get<TNotifyEvent>(Handler);
}

}  // namespace lcl
