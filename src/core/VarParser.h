#pragma once
#include <deque>
#include <string>
#include <vector>

namespace korvane {

// One named value of a template.
struct TVarValue {
    std::string name;
    std::string value;
};

// Fills "%name%" variables of message templates. Owned by the window or container that
// builds the messages; not thread-safe (one owner thread). Names may repeat: the last wins.
class TVarParser {
public:
    // Appends a pair; the returned reference stays valid until Clear.
    TVarValue& AddVar(const std::string& name, const std::string& value);
    TVarValue& AddFloatVar(const std::string& name, double value);
    // The last pair of exactly that name, or nullptr.
    TVarValue* FindVar(const std::string& name);
    const TVarValue* FindVar(const std::string& name) const;

    // "%%" gives "%", an unknown name "%Unknown var-name%", an unclosed variable is dropped.
    std::string Substitute(const std::string& templ) const;

    void Clear() { vars_.clear(); }
    int Count() const { return static_cast<int>(vars_.size()); }
    TVarValue& Items(int index) { return vars_.at(static_cast<size_t>(index)); }

private:
    std::deque<TVarValue> vars_; // a deque keeps handed-out references valid on append
};

// Substitutes the pairs (names[i], values[i]) up to the shorter list into the template.
std::string FillTemplate(const std::string& templ, const std::vector<std::string>& names,
                         const std::vector<std::string>& values);

} // namespace korvane
