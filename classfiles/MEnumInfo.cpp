#include "classfiles/MEnumInfo.h"

#include <fl/except.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskHostHooks.h>
#include <vq/vq.h>

#include <string>
#include <vector>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

using namespace component_DOVRIK::catalog_class;

// An array the member holds while it is made, outside every temporaries context; destroyed on
// every way out.
class KeptArray {
public:
    KeptArray() = default;
    ~KeptArray() { vqDestroyArray(array_); }
    KeptArray(const KeptArray&) = delete;
    KeptArray& operator=(const KeptArray&) = delete;

    /// Takes a temporary: a persistent shared copy replaces it.
    void keep(vqArray_tag* temporary)
    {
        if (!temporary)
            return;
        vqArray_tag* kept = vqCreateSharedCopyNotOnArrayList(temporary);
        vqDestroyArray(temporary);
        vqDestroyArray(array_);
        array_ = kept;
    }
    vqArray_tag* get() const { return array_; }

private:
    vqArray_tag* array_ = nullptr;
};

// Sets a flag for the life of the scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Points the class at the member being made and puts the one it pointed at back.
class CurrentMemberScope {
public:
    CurrentMemberScope(COSClassI* cls, COSEnumInfo* member)
        : cls_(cls)
        , previous_(cls ? cls->getCurrentEnumMember() : nullptr)
    {
        if (cls_)
            cls_->setCurrentEnumMember(member);
    }
    ~CurrentMemberScope()
    {
        if (cls_)
            cls_->setCurrentEnumMember(previous_);
    }
    CurrentMemberScope(const CurrentMemberScope&) = delete;
    CurrentMemberScope& operator=(const CurrentMemberScope&) = delete;

private:
    COSClassI* cls_;
    COSEnumInfo* previous_;
};

} // namespace

MEnumInfo::MEnumInfo(COSString name, COSString argumentText, MDefinedClassInfo* owner)
    : COSGenericEnumI(std::move(name))
    , argumentText_(std::move(argumentText))
    , owner_(owner)
{
}

MEnumInfo::~MEnumInfo() = default;

void MEnumInfo::init()
{
    if (initialised_)
        return;
    const char* const memberName = getName();
    if (initialising_)
        vqErrMsgId(key_RecursiveDefinition(memberName));
    COSClass* const classObject = owner_ ? owner_->getClassObject() : nullptr;
    const FlagScope making(initialising_);
    const CurrentMemberScope current(COSClassI::from(classObject), this);

    KeptArray arguments;
    {
        const FlagScope evaluating(evaluatingArguments_);
        const ClientTracker caller(owner_ ? owner_->getClient() : nullptr, 1);
        arguments.keep(omExprToArray(
            argumentText_.getText(), owner_ ? owner_->getLookupEnv().getClassDefFcn() : nullptr));
    }
    std::vector<const vqArray_tag*> inputs;
    if (const vqArray_tag* cell = arguments.get(); cell && cell->classID() == vqCellClass) {
        const std::size_t count = vqGetNumberOfElements(cell);
        translateOutOfMemory([&] { inputs.reserve(count); });
        for (std::size_t i = 0; i < count; ++i)
            inputs.push_back(vqGetCell(cell, i));
    }

    const COSNameID classID = classObject ? classObject->getClassID() : COSNameID();
    const char* const className = classID.getText() ? classID.getText() : "";
    KeptArray classArray;
    classArray.keep(omCreateClassArray(className));
    KeptArray object;
    try {
        object.keep(omConstructObjectWithClient(omGetClassNameIDFromArray(classArray.get()),
            static_cast<int>(inputs.size()), inputs.data(), owner_ ? owner_->getClient() : nullptr));
    } catch (const fl::except::IUserException& error) {
        if (error.GetID() == vq::kErrMinrhs)
            vqErrMsgId(key_EnumValueMissing(className, memberName));
        const std::string text
            = getI18nTextID(key_BadEnumValueError(memberName, className, error.GetMessageTxt()));
        vqErrMsgIdAndTxt(error.GetID().c_str(), "%s", text.c_str());
    }
    if (!omIsScalar(object.get()))
        vqErrMsgId(key_EnumMustBeScalar(className, memberName));
    setValue(object.get());
    initialised_ = true;
}

vqArray_tag* MEnumInfo::getValue()
{
    init();
    return COSGenericEnumI::getValue();
}

void MEnumInfo::destroyData()
{
    setValue(nullptr);
}

void MEnumInfo::setUninitialized()
{
    initialised_ = false;
}

} // namespace tesk
