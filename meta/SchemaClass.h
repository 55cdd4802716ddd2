// The definition of meta.class, whose objects stand for classes.
#pragma once

#include <tesk/MetaClassBase.h>

namespace tesk {

/// meta.class: each object holds the class object it stands for as its data
/// word; the meta object of meta.class is itself an instance of meta.class.
class SchemaClass final : public MetaClassBase {
public:
    ~SchemaClass() override;

    const char* getName() const override { return "class"; }
    const char* getDescription() const override { return "Describes a DOVRIK class"; }
    /// Adds the class's members: the attribute and list properties, the
    /// methods with the private constructor last, the instance events and
    /// meta.MetaData; defined beside the property implementations.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    /// The attribute properties of a class's meta object, the first part of
    /// the members initializeClass adds.
    static void addProperties(COSClass* cls);
    /// The class object is stored by whoever makes the meta object.
    void* allocateInstance(COSInterface*) override { return nullptr; }
    /// Deletes the class object given as data when it is destructible: the
    /// meta object's end is the class object's end.
    void deallocateInstance(COSInterface* object, void* data) override;
    bool isConstructedOnLoad() const override { return false; }
};

} // namespace tesk
