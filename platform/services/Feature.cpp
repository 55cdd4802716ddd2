#include "services/Feature.h"

#include <map>
#include <string>
#include <utility>

namespace {

struct Feature {
    int value = 0;
    svFeatureSetFcn setter = nullptr;
    svFeatureQueryFcn query = nullptr;
    int registrations = 0;
};

std::map<std::string, Feature>& features()
{
    static std::map<std::string, Feature> table;
    return table;
}

Feature* find(const char* name)
{
    auto found = features().find(name ? name : "");
    return found == features().end() ? nullptr : &found->second;
}

} // namespace

void svRegisterFeature(const char* name, int value, svFeatureSetFcn setter, svFeatureQueryFcn query)
{
    Feature& feature = features()[name ? name : ""];
    feature.value = value;
    feature.setter = setter;
    feature.query = query;
    ++feature.registrations;
}

int svIsFeatureEnabled(const char* name)
{
    const Feature* feature = find(name);
    return feature ? feature->value : 0;
}

namespace svsim {

bool setFeature(const char* name, int value)
{
    Feature* feature = find(name);
    if (!feature)
        return false;
    const int previous = std::exchange(feature->value, value);
    if (feature->setter) {
        try {
            feature->setter(value);
        } catch (...) {
            feature->value = previous;
            throw;
        }
    }
    return true;
}

int featureRegistrations(const char* name)
{
    const Feature* feature = find(name);
    return feature ? feature->registrations : 0;
}

bool queryFeature(const char* name, int nlhs, vqArray_tag** plhs)
{
    return queryFeature(name, nlhs, plhs, 0, nullptr);
}

bool queryFeature(const char* name, int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    const Feature* feature = find(name);
    if (!feature || !feature->query)
        return false;
    feature->query(nlhs, plhs, nrhs, prhs);
    return true;
}

} // namespace svsim
