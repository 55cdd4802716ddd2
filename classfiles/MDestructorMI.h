// MDestructorMI: the description of the "delete" method of a handle class file.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

#include "classfiles/MMethodInfo.h"

namespace tesk {

/// The destructor of a handle class; keeps the name ID of the class it destroys objects of.
/// It runs the class file's delete method on each element that is being destroyed and
/// starts the destruction of each live one; the method's errors never stop a destruction.
class MDestructorMI : public MMethodInfo {
public:
    MDestructorMI(COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal,
        COSNameID classID)
        : MMethodInfo(std::move(name), functionName, owner, isExternal)
        , classID_(std::move(classID))
    {
    }

    /// Input 1 is the object array to destroy; there is never an output.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    /// A delete method takes none of these attributes, whatever their value.
    void setStatic(bool isStatic) override;
    void setAbstract(bool isAbstract) override;
    void setSealed(bool isSealed) override;

    const COSNameID& getClassID() const { return classID_; }

private:
    /// Runs the method on the element, given as the only element of the 1-by-1 array;
    /// a user error becomes the warning DestructorError.
    void runOn(const COSClient* client, const COSInterfacePtr& element, vqArray_tag*& single) const;
    /// The class the array's objects belong to: the array's cached type, else the stored one.
    COSNameID classOf(const vqArray_tag* array) const;

    COSNameID classID_;
};

} // namespace tesk
