// The constructors of event.listener and event.proplistener: each sets up the multi-listener of
// the object under construction from its arguments.
#pragma once

#include <cstddef>
#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

namespace tesk {

class COSClass;
class DovrikMultiListener;

/// What the three constructors share: the class they construct, the signature (made on first
/// request, owned) and the object under construction.
class ListenerConstructorMI : public COSMethodInfo {
public:
    ~ListenerConstructorMI() override;

    COSMethodSignature* getMethodSignature() const override;

protected:
    /// The type names are borrowed: static texts.
    ListenerConstructorMI(
        COSClass* cls, const char* const* inputTypes, std::size_t inputCount, const char* outputType);

    /// The multi-listener of the object in output 0; a new object is made and put there when the
    /// call did not come through the construction road.
    DovrikMultiListener* takeObject(COSValue* outputs) const;
    /// Steps shared by the property-listener constructors once the arguments are checked.
    void setUpPropertyListener(const COSClient* client, int& outputCount, COSValue* outputs,
        const COSValue* inputs, const char* eventName) const;

private:
    COSClass* class_;
    const char* const* inputTypes_;
    std::size_t inputCount_;
    const char* outputType_;
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

/// event.listener(sources, eventName, callback): the sources are the containers too.
class ListenerListenerMI final : public ListenerConstructorMI {
public:
    explicit ListenerListenerMI(COSClass* cls);

    const char* getName() const override { return "listener"; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// event.proplistener(objects, properties, eventName, callback): checks the event and the
/// properties against the objects before anything is made.
class ListenerProplistenerMI final : public ListenerConstructorMI {
public:
    explicit ListenerProplistenerMI(COSClass* cls);

    const char* getName() const override { return "proplistener"; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// The form the system calls with arguments it has checked already; hidden from the language.
class PrivateListenerProplistenerMI final : public ListenerConstructorMI {
public:
    explicit PrivateListenerProplistenerMI(COSClass* cls);

    const char* getName() const override { return "proplistener"; }
    MemberAccess getMemberAccess() const override { return kPrivateAccess; }
    bool isVisible() const override { return false; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
