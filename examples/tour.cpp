// A host program that boots the class system on the platform stand-ins and shows what exists.
#include <tesk/tesk.h>

#include <services/Feature.h>
#include <vq/vq.h>

#include <cstdio>
#include <string>
#include <utility>

using namespace tesk;

namespace {

// The live-object count, as the environment reads it through the "teskcount" feature.
double liveObjects()
{
    vqArray_tag* out = nullptr;
    // No answer, or an answer without an array, gives -1, which cannot be mistaken for a count.
    if (!svsim::queryFeature("teskcount", 1, &out) || !out)
        return -1;
    // The number is copied out before the array that holds it is destroyed.
    const double count = *static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(out)));
    vqDestroyArray(out);
    return count;
}

// The access level is the index, so the names must stay in the order of the values 0 to 5.
// Anything outside that range, such as -1 or 6, gives "?" instead of reading past the table.
const char* accessName(MemberAccess access)
{
    static const char* const names[] = { "public", "protected", "private", "immutable", "listed", "none" };
    return access >= 0 && access <= 5 ? names[access] : "?";
}

// The members of a class as its tables have them.
void listMembers(COSClass* cls)
{
    // The walk yields meta objects, and the helper turns each into the description that has the
    // name and access levels. The loops for methods and events work the same way with their own
    // helpers.
    for (COSIterator properties = cls->getProperties(); properties.hasMoreElements();) {
        COSPropInfo* property = COSPropInfoPtrHelper().getObject(properties.nextElement());
        std::printf("  property %s: get %s, set %s\n", property->getName(),
            accessName(property->getMemberGetAccess()), accessName(property->getMemberSetAccess()));
    }
    for (COSIterator methods = cls->getMethods(); methods.hasMoreElements();) {
        COSMethodInfo* method = COSMethodInfoPtrHelper().getObject(methods.nextElement());
        std::printf("  method %s\n", method->getName());
    }
    for (COSIterator events = cls->getEvents(); events.hasMoreElements();)
        std::printf("  event %s\n", COSEventInfoPtrHelper().getObject(events.nextElement())->getName());
}

void listSuperclasses(COSClass* cls)
{
    std::printf("superclasses of %s:", cls->getClassID().getText());
    Enumeration<COSNameID> supers = cls->getSuperclasses();
    while (supers.hasMoreElements())
        std::printf(" %s", supers.nextElement().getText());
    std::printf("\n");
}

// Account: a Balance only its own methods may set (observable, not stored again when
// equal), an Owner anyone may set, deposit and withdraw, an audit only the class may call,
// and an Overdrawn event.
class AccountMethod : public COSMethodImpl {
public:
    // The sign lets one body serve three methods: defineAccount passes 1 for deposit, -1 for
    // withdraw and 0 for audit, which computes the Balance it has just read.
    explicit AccountMethod(double sign)
        : sign_(sign)
    {
    }
    // Expects the account's array in inputs[0] and a double array in inputs[1], the order in which
    // callMethod builds them. It reads Balance, adds the signed amount, stores the result and then
    // raises the event if needed.
    void invoke(
        const COSClient*, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) override
    {
        // Set before the early return, so that a call with too few inputs also reports no outputs.
        outputCount = 0;
        if (inputCount < 2)
            return;
        COSInterfacePtr account = omGetArrayElement(pointerValue<const vqArray_tag*>(inputs[0]), 0);
        const double amount
            = *static_cast<const double*>(vqGetData(pointerValue<const vqArray_tag*>(inputs[1])));
        // A method written in C++ acts as the library itself, which may set the private Balance.
        const COSClient* self = COSGetSystemClient();
        COSInterfacePtr balance = account->getProperty(COSNameID("Balance"));
        COSValue old = account->get(self, balance);
        // With a Balance of 120, withdrawing 50 gives 120 + (-1 * 50) = 70. The number is taken
        // from old before the release that follows, after which old must not be used.
        const double now = old.asDouble() + sign_ * amount;
        account->release(self, balance, old);
        account->set(self, balance, COSValue::fromDouble(now));
        // Sent after the set, so a listener that reads Balance finds the negative value. A result
        // of exactly 0 sends nothing.
        if (now < 0)
            account->send(self, COSNameID("Overdrawn"), nullptr);
    }

private:
    double sign_;
};

// Both inputs are "any", so the signature itself does not tell the account from the amount; invoke
// relies on their position. Each call makes a new signature, so the three methods do not share
// one.
COSMethodSignature* objectAndAmount()
{
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addInput(COSNameID("any"));
    signature->addInput(COSNameID("any"));
    return signature;
}

// Passed to createNewGenericClass in main as the routine that gives Account its members. The names
// used here are looked up again as text by AccountMethod, balanceOf, ownerOf and main, so a rename
// has to be made in all of them.
void defineAccount(COSGenericClass*, COSClass* cls, const COSClient*)
{
    COSGenericProp* balance
        = COSGenericProp::createNewGenericProp(COSString("Balance"), COSNameID("double scalar"), COSNameID());
    // Makes the direct set by the public client in main fail, while AccountMethod passes because
    // private access admits the system client.
    balance->setMemberSetAccess(kPrivateAccess);
    // The PostSet listener that main attaches to Balance depends on this.
    balance->setListenerSetAllowed(true);
    balance->setAbortSet(true);
    cls->addProperty(balance);
    cls->addProperty(
        COSGenericProp::createNewGenericProp(COSString("Owner"), COSNameID("string"), COSNameID()));
    cls->addMethod(COSGenericMethod::createNewGenericMethod(
        COSString("deposit"), objectAndAmount(), new AccountMethod(1)));
    cls->addMethod(COSGenericMethod::createNewGenericMethod(
        COSString("withdraw"), objectAndAmount(), new AccountMethod(-1)));
    COSGenericMethod* audit = COSGenericMethod::createNewGenericMethod(
        COSString("audit"), objectAndAmount(), new AccountMethod(0));
    // callMethod calls as the public client, so its call of audit ends in the access error that
    // main catches.
    audit->setMemberAccess(kPrivateAccess);
    cls->addMethod(audit);
    cls->addEvent(COSGenericEvent::createNewGenericEvent(COSString("Overdrawn"), COSNameID()));
}

// Reads as the public client, which works because only the set access of Balance was narrowed. The
// number is copied out first, since the value has to go back through the same property.
double balanceOf(const COSInterfacePtr& account)
{
    COSInterfacePtr balance = account->getProperty(COSNameID("Balance"));
    COSValue value = account->get(COSGetPublicClient(), balance);
    const double number = value.asDouble();
    account->release(COSGetPublicClient(), balance, value);
    return number;
}

std::string ownerOf(const COSInterfacePtr& account)
{
    COSInterfacePtr owner = account->getProperty(COSNameID("Owner"));
    COSValue value = account->get(COSGetPublicClient(), owner);
    // The text is copied into the string while the value still holds it; a null pointer becomes an
    // empty string.
    std::string text = pointerValue<const char*>(value) ? pointerValue<const char*>(value) : "";
    account->release(COSGetPublicClient(), owner, value);
    return text;
}

// Calls a method of Account by name as the public client, with the account and an amount.
void callMethod(const char* method, vqArray_tag* account, double amount)
{
    vqArray_tag* number = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(number)) = amount;
    const vqArray_tag* inputs[] = { account, number };
    std::printf("%s(%g)\n", method, amount);
    // Frees the amount's array also when omCallMethod raises, as it does for audit. The account's
    // array is left alone, because it belongs to the caller.
    struct Freed {
        vqArray_tag* array;
        ~Freed() { vqDestroyArray(array); }
    } freed { number };
    omCallMethod(COSNameID("Account"), COSNameID(method), COSGetPublicClient(), 0, nullptr, 2, inputs, false);
}

// Reports the new Balance by reading it back from the account, so it shows what was stored rather
// than what was passed in. It holds its own reference to the account, separate from the one in
// main.
class BalanceWatcher : public COSListenerOp {
public:
    explicit BalanceWatcher(COSInterfacePtr account)
        : account_(std::move(account))
    {
    }
    void execute(COSEventData* data) override
    {
        std::printf("  %s: Balance is now %g\n", data->getEventID().getText(), balanceOf(account_));
    }

private:
    COSInterfacePtr account_;
};

// Ignores the event data: that it runs at all is the message.
class OverdrawnWatcher : public COSListenerOp {
public:
    void execute(COSEventData*) override { std::printf("  Overdrawn was sent\n"); }
};

class FarewellWatcher : public COSListenerOp {
public:
    void execute(COSEventData* data) override { std::printf("  %s\n", data->getEventID().getText()); }
};

} // namespace

// The sections build on each other: the accounts made midway carry their Balance and listeners
// through the property, event, access and destruction steps, so moving a call changes the numbers
// printed later.
int main()
{
    std::printf("== booting the class system\n");
    COSContext* context = COSContext::getThreadContext();
    std::printf("context started; a second fetch gives the same one: %s\n",
        COSContext::getThreadContext() == context ? "yes" : "no");

    std::printf("\n== names are interned once and compared by identity\n");
    COSNameID widget("p.q.Widget");
    // Start 0 and length 3 pick "p.q" out of "p.q.Widget", which then compares equal to the name
    // made from "p.q" directly.
    COSNameID package("p.q.Widget", 0, 3);
    std::printf("\"%s\" and \"%s\" from its first three characters; \"p.q\" again is the same name: %s\n",
        widget.getText(), package.getText(), package == COSNameID("p.q") ? "yes" : "no");

    std::printf("\n== errors carry a message identifier and a translated message\n");
    try {
        throwError<SetDeniedMsgException>("Balance", "Account");
    } catch (const COSMsgException& e) {
        std::printf("%s\n  %s\n", e.getID(), e.getMessage());
    }

    std::printf("\n== the library's own hash tables\n");
    // The second argument is the answer for a key that is absent, so the lookup of "Unknown"
    // prints -1.
    Hashtable<COSNameID, long> sizes(51, -1);
    sizes.put(widget, 3);
    std::printf("size of %s: %ld; of an unknown name: %ld\n", widget.getText(), sizes.get(widget),
        sizes.get(COSNameID("Unknown")));

    std::printf("\n== arrays of the environment, with temporaries freed by their context\n");
    {
        vq::ArrayListScope scope;
        // The returned pointer can be dropped because the scope frees the array when the block
        // ends.
        vqCreateDoubleMatrix(2, 3, vqReal);
        std::printf("live arrays inside a context: %ld\n", vqsim::liveArrays());
    }
    std::printf("live arrays after leaving it: %ld\n", vqsim::liveArrays());

    std::printf("\n== every meta-class is a class, described by an instance of meta.class\n");
    COSClass* metaClass = COSClass::getClass(COSNameID("meta.class"));
    COSInterfacePtr metaObject = COSClass::getClassInterface(COSNameID("meta.class"));
    std::printf("%s; its meta object is an instance of %s\n", metaClass->getClassID().getText(),
        metaObject->getClass()->getClassID().getText());

    std::printf("\n== a handle class defined by calls, built on first use\n");
    COSGenericClass* account = COSGenericClass::createNewGenericClass(COSString("Account"), &defineAccount);
    // Has to come before getClass below, where the class is first asked for.
    account->setHandleClass(true);
    // Point gets no defining routine and is not made a handle class, so it serves as the value
    // object further down.
    COSGenericClass::createNewGenericClass(COSString("Point"), nullptr);
    COSClass* accountClass = COSClass::getClass(COSNameID("Account"));
    std::printf("Account is a handle class: %s, sealed: %s\n", accountClass->isHandleClass() ? "yes" : "no",
        accountClass->isSealed() ? "yes" : "no");
    listSuperclasses(accountClass);
    listMembers(accountClass);

    std::printf("\n== objects constructed through the host, counted while they live\n");
    COSClass* pointClass = COSClass::getClass(COSNameID("Point"));
    pointClass->checkClass(true); // built now, so its member lists are not counted below
    const double before = liveObjects();
    {
        // The block limits the life of this reference, so that the count printed after it shows
        // the object gone.
        COSInterfacePtr point = pointClass->getInstanceInterface();
        std::printf("live objects: %.0f before, %.0f with a Point (a value object: handle %s)\n", before,
            liveObjects(), point->isHandle() ? "yes" : "no");
    }
    std::printf("live objects after its reference went: %.0f\n", liveObjects());

    const COSClient* publicClient = COSGetPublicClient();
    vqArray_tag* savings = omConstructObjectWithClient(COSNameID("Account"), 0, nullptr, publicClient);
    vqArray_tag* current = omConstructObjectWithClient(COSNameID("Account"), 0, nullptr, publicClient);
    // A second reference to the object inside savings: what callMethod does through the array is
    // seen through first, and the object outlives neither claim until both are given up.
    COSInterfacePtr first = omGetArrayElement(savings, 0);
    std::printf("two Accounts constructed: %s, %s; live objects: %.0f\n",
        first->isConstructed() ? "constructed" : "new",
        omGetArrayElement(current, 0)->isConstructed() ? "constructed" : "new", liveObjects());

    std::printf("\n== properties: set and get with a PostSet listener\n");
    COSListener* watcher = COSListener::createListener(new BalanceWatcher(first));
    watcher->attach(first, first->getProperty(COSNameID("Balance")), COSInterface::getPostSetEvent());
    first->set(publicClient, first->getProperty(COSNameID("Owner")), COSValue(const_cast<char*>("Ada")));
    std::printf("Owner: %s\n", ownerOf(first).c_str());
    // Starting from a Balance of 0, the three calls leave 120, 120 and 70. The watcher reports the
    // first and the third.
    callMethod("deposit", savings, 120);
    callMethod("deposit", savings, 0); // AbortSet: an equal value is not stored and not announced
    callMethod("withdraw", savings, 50);
    std::printf("Balance read by the public client: %g\n", balanceOf(first));

    std::printf("\n== events raised by a method\n");
    COSListener* alarm = COSListener::createListener(new OverdrawnWatcher);
    // The account is passed twice because the event belongs to the object itself; for Balance
    // above, the second argument was the property.
    alarm->attach(first, first, COSNameID("Overdrawn"));
    // From 70 this gives -30, below 0. The Balance line prints before the Overdrawn line, as
    // invoke sets before it sends.
    callMethod("withdraw", savings, 100);

    std::printf("\n== access errors\n");
    try {
        // The set raises, so 1e6 is not stored and the line after the catch still prints -30.
        first->set(publicClient, first->getProperty(COSNameID("Balance")), COSValue::fromDouble(1e6));
    } catch (const COSMsgException& e) {
        std::printf("%s\n  %s\n", e.getID(), e.getMessage());
    }
    std::printf("Balance is still %g\n", balanceOf(first));
    try {
        callMethod("audit", savings, 0);
    } catch (const COSMsgException& e) {
        std::printf("%s\n  %s\n", e.getID(), e.getMessage());
    }

    std::printf("\n== destruction\n");
    COSListener* farewell = COSListener::createListener(new FarewellWatcher);
    // Attached before destroy is called, since the event it waits for is raised by the
    // destruction.
    farewell->attach(first, first, COSInterface::getObjectBeingDestroyedEvent());
    first->destroy(publicClient);
    std::printf(
        "after destroy, the variable still holds it: destroyed %s\n", first->isDestroyed() ? "yes" : "no");
    try {
        // The result is not needed: the read is made for the error it raises on a destroyed
        // object.
        balanceOf(first);
    } catch (const COSMsgException& e) {
        std::printf("%s\n", e.getID());
    }
    // The variable, the listeners and then the arrays are given up before the last count, because
    // a reference still held would keep its object in the number printed.
    first = nullptr;
    watcher->destroy();
    alarm->destroy();
    farewell->destroy();
    vqDestroyArray(savings);
    vqDestroyArray(current);
    std::printf("live objects after both arrays went: %.0f\n", liveObjects());

    std::printf("\n== access checks by the calling client\n");
    std::printf("the public client may use a public member of Account: %s; a private one: %s\n",
        publicClient->doesClientHaveAccess(COSNameID("Account"), kPublicAccess) ? "yes" : "no",
        publicClient->doesClientHaveAccess(COSNameID("Account"), kPrivateAccess) ? "yes" : "no");
    return 0;
}
