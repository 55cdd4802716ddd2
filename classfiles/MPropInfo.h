// MPropInfo: the description of a property declared by a class file.
#pragma once

#include <cstdint>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "foundation/COSGenericPropI.h"

class Mfh_DOVRIK_fn;

namespace tesk {

class COSTypeConversion;
class MDefinedClassInfo;

/// A generic property that also knows the class file's get and set functions by name, its
/// default as the file writes it, and the record of the class it belongs to. Reads and writes
/// go through the get and set functions, except from inside them; the default is evaluated
/// once, at its first use. Owns its texts and its function handles; the owner record outlives it.
class MPropInfo : public COSGenericPropI {
public:
    /// Null texts stand for what the file leaves out; the path generation is the current one.
    MPropInfo(COSString name, COSNameID typeName, COSString getFunctionName, COSString setFunctionName,
        MDefinedClassInfo* owner, COSString defaultText);
    ~MPropInfo() override;

    /// The default the file gives, evaluated at the first call. Raises RecursiveDefinition for a
    /// default that needs itself and the type's own error for a value the type refuses.
    COSValue getFactoryDefault() const override;
    /// False while the property's own get (set) function runs; else the generic flag.
    bool isListenerGetAllowed() const override;
    bool isListenerSetAllowed() const override;
    /// Through the get (set) function when there is one and it is not running; else the stored
    /// value. A dependent property without a usable function raises.
    COSValue getValue(COSInterface* object) override;
    void setValue(COSInterface* object, COSValue value) override;
    /// Gives back a value the get function made; a stored value stays.
    void releaseValue(COSInterface* object, COSValue value) override;
    /// Refuses true for a property with a get function, a set function or a default.
    void setAbstract(bool value) override;
    void destroyData() override;
    void setUninitialized() override;
    /// Looked up (again) first, as init does.
    vqArray_tag* getGetFunction() const override;
    vqArray_tag* getSetFunction() const override;

    /// Looks the functions up at the first call and whenever the search path moved; stores the
    /// default of a Constant property at the first call.
    void init();
    /// Makes the handles to the named get and set functions.
    void setFunctions();
    /// Hands the default text to the class-definition function's closure, which adds the
    /// functions it uses; the function, when asked for, is null when nothing was handed over.
    void compute_closure(std::vector<int>& functionIndices, std::vector<const char*>* names,
        Mfh_DOVRIK_fn** definitionFunction);

    /// The file names a get (set) function, or writes a default: a text that is not empty.
    bool hasGetFunctionName() const { return isGiven(getFunctionName_); }
    bool hasSetFunctionName() const { return isGiven(setFunctionName_); }
    bool hasDefaultText() const { return isGiven(defaultText_); }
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
    static bool isGiven(const COSString& text) { return text.getText() && *text.getText(); }
    COSValue evaluateDefault();
    /// What the set function gave back becomes the object's state, or is refused.
    void takeSetResult(COSInterface* object, vqArray_tag* output);
    /// The text of the class name ID, for messages; null before the class object exists.
    const char* className() const;
    /// Raises MissingType when the property's type has no conversion from "any".
    COSTypeConversion* conversionOrRaise() const;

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
