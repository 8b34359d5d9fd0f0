#include "core/VarParser.h"

#include "core/FloatText.h"

#include <algorithm>

namespace korvane {

TVarValue& TVarParser::AddVar(const std::string& name, const std::string& value) {
    vars_.push_back({name, value});
    return vars_.back();
}

TVarValue& TVarParser::AddFloatVar(const std::string& name, double value) {
    return AddVar(name, FloatToStr(value));
}

TVarValue* TVarParser::FindVar(const std::string& name) {
    auto it = std::find_if(vars_.rbegin(), vars_.rend(), [&](const TVarValue& v) { return v.name == name; });
    return it == vars_.rend() ? nullptr : &*it;
}

const TVarValue* TVarParser::FindVar(const std::string& name) const {
    return const_cast<TVarParser*>(this)->FindVar(name);
}

std::string TVarParser::Substitute(const std::string& templ) const {
    std::string out;
    out.reserve(templ.size());
    bool inside = false;
    std::string name;
    for (const char c : templ) {
        if (!inside) {
            if (c == '%') {
                inside = true;
                name.clear();
            } else {
                out += c;
            }
            continue;
        }
        if (c != '%') {
            name += c;
            continue;
        }
        inside = false;
        if (name.empty())
            out += '%';
        else if (const TVarValue* v = FindVar(name))
            out += v->value;
        else
            out += "%Unknown var-" + name + "%";
    }
    return out;
}

std::string FillTemplate(const std::string& templ, const std::vector<std::string>& names,
                         const std::vector<std::string>& values) {
    TVarParser parser;
    const size_t n = std::min(names.size(), values.size());
    for (size_t i = 0; i < n; ++i)
        parser.AddVar(names[i], values[i]);
    return parser.Substitute(templ);
}

} // namespace korvane
