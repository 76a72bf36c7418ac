// The headless engine with the services' types registered and the fixture scenes of
// tests/services/fixtures as its content; every test starts from a fresh run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "platform/analytics.h"
#include "services/ads_controller.h"
#include "services/services_registration.h"
#include "state/core.h"
#include "support/engine_fixture.h"

namespace tandrel::testing {

class ServicesFixture : public EngineFixture {
public:
    // Core and AdsController keep static state that would carry over from the test before, so both
    // are reset. The types are registered before a scene is loaded, because loading has to build
    // their components.
    ServicesFixture() : EngineFixture(TANDREL_SERVICES_FIXTURES) {
        Core::ResetForNewRun();
        AdsController::ResetForNewRun();
        RegisterServiceComponents(E->Types());
    }
    // Runs before the base's destructor, so the controller's static state is cleared while the
    // engine still exists.
    ~ServicesFixture() { AdsController::ResetForNewRun(); }
    ServicesFixture(const ServicesFixture&) = delete;
    ServicesFixture& operator=(const ServicesFixture&) = delete;

    // A failed ASSERT leaves only this helper; the test is marked as failed but goes on.
    void Load(const std::string& scene) { ASSERT_TRUE(E->LoadSceneNow(scene)) << scene; }

    template <class T>
    T* Find(const std::string& object) const {
        // A missing object and a missing component both give null.
        Object* o = E->Find(object);
        return o == nullptr ? nullptr : o->GetComponent<T>();
    }

    [[nodiscard]] std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Analytics.Events()) names.push_back(e.Name);
        return names;
    }
    [[nodiscard]] std::vector<std::string> AdCalls() const {
        std::vector<std::string> calls;
        for (const auto& c : Ads.Calls()) calls.push_back(c.What);
        return calls;
    }
    [[nodiscard]] bool AnyErrorLine() const {
        for (const auto& line : Host.LogLines()) {
            if (line.Level == LogLevel::Error) return true;
        }
        return false;
    }
};

// "name=type:value", so that a whole parameter list compares in one assertion.
inline std::string Describe(const AnalyticsParameter& p) {
    // Tried in turn; whatever is neither text nor integer must be a double, or std::get throws.
    // Seventeen digits keep different doubles apart: 0.1 becomes 0.10000000000000001.
    if (const auto* s = std::get_if<std::string>(&p.Value)) return p.Name + "=string:" + *s;
    if (const auto* i = std::get_if<int64_t>(&p.Value)) return p.Name + "=int:" + std::to_string(*i);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(p.Value));
    return p.Name + "=double:" + buf;
}

inline std::vector<std::string> Describe(const std::vector<AnalyticsParameter>& parameters) {
    std::vector<std::string> out;
    out.reserve(parameters.size());
    for (const auto& p : parameters) out.push_back(Describe(p));
    return out;
}

}  // namespace tandrel::testing
