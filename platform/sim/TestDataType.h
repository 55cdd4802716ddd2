// TestDataType: a data type for tests, with a chosen name and storage kind.
#pragma once

#include <cstddef>

#include <tesk/COSDataType.h>

namespace tesk::sim {

/// Keeps every default of COSDataType; values are compared by word, and
/// copies are the word itself. Counts its copies and destroys, and sets a
/// flag the test keeps when it is deleted, so that ownership shows.
class TestDataType : public COSDataType {
public:
    explicit TestDataType(const char* name, bool* deleted = nullptr, COSStorageType storage = kInt64Storage)
        : name_(name)
        , deleted_(deleted)
        , storage_(storage)
    {
        if (deleted_)
            *deleted_ = false;
    }
    ~TestDataType() override
    {
        if (deleted_)
            *deleted_ = true;
    }

    mutable int copies = 0;
    mutable int destroys = 0;

    const char* getDeclarationName() const override { return "test"; }
    const char* getName() const override { return name_; }
    COSStorageType getStorageType() const override { return storage_; }
    const char* getCategoryName() const override { return "Fundamental"; }
    int getSizeInBits() const override { return 64; }
    bool isEqual(COSValue a, COSValue b) const override { return a == b; }
    int compare(COSValue a, COSValue b) const override { return a == b ? 0 : 2; }
    std::size_t getValueSizeInBytes(COSValue) const override { return 8; }
    COSValue copy(COSValue value) const override
    {
        ++copies;
        return value;
    }
    void destroy(COSValue) const override { ++destroys; }

private:
    const char* name_;
    bool* deleted_;
    COSStorageType storage_;
};

} // namespace tesk::sim
