#include "market/SettingsContainer.h"

#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "market/BrandFileDownload.h"
#include "market/CandleIntervals.h"
#include "server/MessagingService.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

void TSettingsContainer::Clear() {
    ++changes_;
    items_.clear();
    byName_.Clear();
    byNameAndType_.Clear();
    byScope_.Clear();
}

TSetting& TSettingsContainer::Append(std::unique_ptr<TSetting> setting) {
    ++changes_;
    TSetting* s = setting.get();
    items_.push_back(std::move(setting));
    byName_.AddLast({s->Name}, s);
    byNameAndType_.AddLast({s->Name, s->Type}, s);
    byScope_.AddLast({s->Name, s->SystemId, s->Type}, s);
    return *s;
}

TSetting& TSettingsContainer::AddFromNode(const pugi::xml_node& node) {
    auto setting = std::make_unique<TSetting>();
    setting->LoadFromXML(node);
    return Append(std::move(setting));
}

void TSettingsContainer::OpenFromXML(const pugi::xml_node& node) {
    if (std::string(node.name()) != "settings")
        return;
    for (const pugi::xml_node& child : node.children("setting"))
        ApplySpecial(AddFromNode(child));
}

void TSettingsContainer::ApplySpecial(const TSetting& setting) {
    const std::string& name = setting.Name;
    if (name == "WARNING_LIMIT") {
        int v = 0;
        if (TryParseInt(setting.Value, v) && v != 0)
            SetMessagingWarningLimit(std::clamp(v, 1, 5));
    } else if (name == "TIMESHIFT") {
        int hours = 0;
        TryParseInt(setting.Value, hours);
        if (hours < -23 || hours > 23)
            throw std::out_of_range("Invalid TIMESHIFT " + setting.Value);
        SetHistoryTimeOffset(hours / 24.0);
    } else if (name == "BRAND_SPLASH_SCREEN_URL" || name == "BRAND_ICON_URL") {
        const bool splash = name == "BRAND_SPLASH_SCREEN_URL";
        std::string& remembered = splash ? BrandSplashUrl : BrandIconUrl;
        IBrandFileDownload* download = Seam<IBrandFileDownload>();
        if (!setting.Value.empty() && setting.Value != remembered && download)
            download->StartFileUpdate(ProgramFolder() + (splash ? "KOLogo.bmp" : "ko.ico"), setting.Value,
                                      &remembered);
    } else if (name == "BRAND_TITLE") {
        if (setting.Value != BrandTitle) {
            BrandTitle = setting.Value;
            WriteBrandSettings();
        }
    }
}

void TSettingsContainer::ApplySettingMessage(const pugi::xml_node& node) {
    if (std::string(node.name()) != "setting" || std::string(node.attribute("act").value()) != "U")
        return;
    const std::string name = node.attribute("name").value();
    TSetting* setting = FindScoped(name, node.attribute("system_id").value(), node.attribute("type").value());
    if (setting) {
        setting->PreviousValue = setting->Value;
        setting->Value = node.attribute("value").value();
        ++changes_;
    } else {
        setting = &AddFromNode(node);
    }
    waiters_.NotifyByName(setting->Name);
}

TSetting& TSettingsContainer::GetSetting(std::string_view name) {
    if (TSetting* setting = byName_.Find({name}))
        return *setting;
    auto setting = std::make_unique<TSetting>();
    setting->Name = name;
    return Append(std::move(setting));
}

TSetting* TSettingsContainer::FindByNameAndType(std::string_view name, std::string_view type) {
    return byNameAndType_.Find({name, type});
}

TSetting* TSettingsContainer::FindScoped(std::string_view name, std::string_view systemId,
                                         std::string_view type) {
    return byScope_.Find({name, systemId, type});
}

int TSettingsContainer::LookupInt(std::string_view name, std::string_view systemId, int def, bool previous) {
    if (const TSetting* s = FindScoped(name, systemId, "0")) {
        int v = 0;
        return TryParseInt(previous ? s->PreviousValue : s->Value, v) ? v : def;
    }
    const TSetting* s = FindScoped(name, systemId, "1");
    if (!s)
        s = &GetSetting(name);
    return previous ? s->PreviousAsIntDef(def) : s->AsIntDef(def);
}

int TSettingsContainer::GetIntValue(std::string_view name, std::string_view systemId, int def) {
    return LookupInt(name, systemId, def, false);
}

int TSettingsContainer::GetPreviousIntValue(std::string_view name, std::string_view systemId, int def) {
    return LookupInt(name, systemId, def, true);
}

std::string TSettingsContainer::GetStrValue(std::string_view name, std::string_view systemId,
                                            const std::string& def) {
    if (const TSetting* s = FindScoped(name, systemId, "0"))
        return s->Value;
    if (const TSetting* s = FindScoped(name, systemId, "1"))
        return s->Value;
    return def;
}

TSettingsContainer& SettingsContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TSettingsContainer* container = new TSettingsContainer;
    return *container;
}

double TraderRateShift(TQuoteSide side, double pointSize) {
    const char* name = side == TQuoteSide::Ask ? "TRADER_BUY_RATE_SHIFT" : "TRADER_SELL_RATE_SHIFT";
    return SettingsContainer().GetSetting(name).AsFloat(0) * pointSize;
}

void CreateSettingsContainer() {
    SettingsContainer();
}

} // namespace korvane
