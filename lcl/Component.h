// Something a form owns and its layout names: controls and dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lcl/LayoutReader.h"
#include "lcl/Types.h"

namespace lcl {

class TComponent : public TObject {
public:
    TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    // Sets a property read from the layout; throws ELayoutError for a name
    // the class does not have or a value of the wrong kind.
    virtual void SetProperty(const std::string& Name, const TLayoutValue& Value);
    // Binds an event (OnClick, ...) to a handler; throws ELayoutError for an
    // unknown event or a handler of the wrong kind.
    virtual void SetEvent(const std::string& Name, const TMethod& Handler);
    // Called once the whole layout has been read.
    virtual void Loaded() {}

    // Takes Component into this one's ownership; it is freed with this one,
    // the last inserted first.
    TComponent& InsertComponent(std::unique_ptr<TComponent> Component);
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return FComponents; }

protected:
    void DestroyComponents();
    [[noreturn]] void UnknownProperty(const std::string& Name) const;
    static int64_t IntegerValue(const std::string& Name, const TLayoutValue& Value);
    static const std::string& StringValue(const std::string& Name, const TLayoutValue& Value);
    static const std::string& IdentifierValue(const std::string& Name, const TLayoutValue& Value);
    // True or False.
    static bool BooleanValue(const std::string& Name, const TLayoutValue& Value);
    static TNotifyEvent NotifyHandler(const std::string& Name, const TMethod& Handler);

private:
    std::string FName;
    std::vector<std::unique_ptr<TComponent>> FComponents;
};

}  // namespace lcl
