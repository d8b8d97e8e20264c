// A program's state in the stand-in: one Section type per program (or per state shared by
// several, as the node's interfaces), registered by the program's own file, created and
// loaded from its member of the node description file when a Simulator is constructed.
//
//   // progs/acs_state.h
//   struct Acs : nodesim::Section {
//       bool enabled = false;
//       std::string url;
//       void load(const rapidjson::Value& member) override;
//   };
//   // progs/acs.cpp
//   const nodesim::RegisterSection<nodesim::Acs> registered("acs");
//
// A section is copyable (the simulator's snapshots copy it), and a default-constructed one is
// the state of a node file without its member.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <rapidjson/document.h>

namespace nodesim {

// A node file a section cannot take; the simulator adds the file's name.
class NodeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Section {
public:
    virtual ~Section() = default;
    // Reads the section's member of the node file, on a freshly constructed section; called
    // only when the file has the member. Throws NodeFileError.
    virtual void load(const rapidjson::Value& member) { (void)member; }

protected:
    Section() = default;
    Section(const Section&) = default;
    Section& operator=(const Section&) = default;
};

struct SectionType {
    std::type_index type;
    const char* member;  // the node file's member; "" the whole file; nullptr none
    std::unique_ptr<Section> (*create)();
    std::unique_ptr<Section> (*copy)(const Section&);
    void (*assign)(Section& to, const Section& from);
};

// Every registered section type, in registration order. Filled during static initialisation,
// read when a Simulator is constructed.
inline std::vector<SectionType>& sectionTypes() {
    static std::vector<SectionType> types;
    return types;
}

// A program's file registers its section with one namespace-scope object.
template <class T>
class RegisterSection {
    static_assert(std::is_base_of_v<Section, T>, "a registered section derives from nodesim::Section");

public:
    explicit RegisterSection(const char* member) {
        sectionTypes().push_back(SectionType{
            typeid(T), member, []() -> std::unique_ptr<Section> { return std::make_unique<T>(); },
            [](const Section& s) -> std::unique_ptr<Section> { return std::make_unique<T>(static_cast<const T&>(s)); },
            [](Section& to, const Section& from) { static_cast<T&>(to) = static_cast<const T&>(from); }});
    }
};

}  // namespace nodesim
