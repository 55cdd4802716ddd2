// Dispatcher stand-in: absent until a test or host installs one.
#pragma once

class Mdispatcher {
public:
    virtual ~Mdispatcher() = default;
    // The running dispatcher; null when the library runs without one.
    static Mdispatcher* pDMain;
};
