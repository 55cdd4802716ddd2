// MPropInfo: the description of a property declared by a class file.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "foundation/COSGenericPropI.h"

namespace tesk {

class MDefinedClassInfo;

/// A generic property that also knows the class file's get and set functions by name, its
/// default as the file writes it, and the record of the class it belongs to. Owns its texts;
/// the owner record outlives it.
class MPropInfo : public COSGenericPropI {
public:
    /// Null texts stand for what the file leaves out; the path generation is the current one.
    MPropInfo(COSString name, COSNameID typeName, COSString getFunctionName, COSString setFunctionName,
        MDefinedClassInfo* owner, COSString defaultText);
    ~MPropInfo() override;

    const COSString& getGetFunctionName() const { return getFunctionName_; }
    const COSString& getSetFunctionName() const { return setFunctionName_; }
    const COSNameID& getAnyTypeName() const { return anyTypeName_; }
    MDefinedClassInfo* getOwner() const { return owner_; }
    const COSString& getDefaultText() const { return defaultText_; }
    bool isInitialised() const { return initialised_; }
    bool isEvaluatingDefault() const { return evaluatingDefault_; }
    bool isDefaultEvaluated() const { return defaultEvaluated_; }
    std::uint32_t getPathGeneration() const { return pathGeneration_; }

private:
    COSString getFunctionName_;
    COSString setFunctionName_;
    COSNameID anyTypeName_;
    MDefinedClassInfo* owner_ = nullptr;
    COSString defaultText_;
    bool initialised_ = false;
    bool evaluatingDefault_ = false;
    bool defaultEvaluated_ = false;
    std::uint32_t pathGeneration_ = 0;
};

} // namespace tesk
