#pragma once

// A name resolver whose lookups answer only when the test finishes them, or never.

#include "protocol/NameResolver.h"

#include <memory>
#include <string>
#include <vector>

class ScriptedResolver final : public NameResolver {
public:
    std::shared_ptr<NameLookup> Lookup(const std::string& host, const std::string& service) override {
        hosts.push_back(host + ":" + service);
        lookups.push_back(std::make_shared<NameLookup>());
        return lookups.back();
    }
    // "host:port" of every request, in turn.
    std::vector<std::string> hosts;
    std::vector<std::shared_ptr<NameLookup>> lookups;
};
