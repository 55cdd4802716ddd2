// COSClient: the identity of the code on whose behalf a member is used.
#pragma once

#include <utility>

#include <tesk/COSNameID.h>

namespace tesk {

/// The class whose code is running (empty for the two standard clients)
/// and whether the caller is the library itself. Clients are passed as
/// pointers to constant clients; where the constructor client matters they
/// are told apart by address, so two clients of one class are not the same.
class COSClient {
public:
    COSClient() = default;
    COSClient(COSNameID classID, bool systemClient) : classID_(std::move(classID)), system_(systemClient) {}

    const COSNameID& getClassID() const { return classID_; }
    bool isSystemClient() const { return system_; }

private:
    COSNameID classID_;
    bool system_ = false;
};

}  // namespace tesk

/// The context's client of code outside any class: public access only.
tesk::COSClient const* COSGetPublicClient();
/// The context's client of the library itself.
tesk::COSClient const* COSGetSystemClient();
/// The client's system flag.
bool COSIsSystemClient(tesk::COSClient const* client);
