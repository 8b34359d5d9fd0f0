/*
 * Writes dialog choices into the edited values of named options under a TtreePrList root and reads
 * flags back. Option<P> finds the node by name and casts its property to the wanted kind, so a
 * missing name and a kind mismatch both give null and the setter does nothing.
 */
#include "dialogs/OptionEdits.h"

#include "settings/ProgramOptions.h"
#include "settings/Prop.h"
#include "settings/TreePrList.h"

namespace korvane {

namespace {

template <class P> P* Option(TtreePrList& root, const char* name) {
    TtreePrList* node = root.FindByName(name);
    return node ? dynamic_cast<P*>(node->Property()) : nullptr;
}

} // namespace

void SetEditedInt(TtreePrList& root, const char* name, int32_t value) {
    if (auto* p = Option<TintDef>(root, name))
        p->SetEdited(value);
}

void SetEditedFloat(TtreePrList& root, const char* name, double value) {
    if (auto* p = Option<TfloatDef>(root, name))
        p->SetEdited(value);
}

void SetEditedBool(TtreePrList& root, const char* name, bool value) {
    if (auto* p = Option<TboolDef>(root, name))
        p->SetEdited(value);
}

// Both setters run so the option takes the value whether it is declared boolean or integer.
void SetEditedFlag(TtreePrList& root, const char* name, bool value) {
    SetEditedBool(root, name, value);
    SetEditedInt(root, name, value ? 1 : 0);
}

// Reads the current value, not the edited one; a missing option reads false.
bool OptionFlag(TtreePrList& root, const char* name) {
    if (auto* p = Option<TboolDef>(root, name))
        return p->Value();
    auto* i = Option<TintDef>(root, name);
    return i && i->Value() != 0;
}

void SetEditedColor(TtreePrList& root, const char* name, TColor value) {
    if (auto* p = Option<TcolorDef>(root, name))
        p->SetEdited(value);
}

void SetEditedFont(TtreePrList& root, const char* name, const TFontDesc& value) {
    if (auto* p = Option<TfontDef>(root, name))
        p->EditedFont() = value;
}

// The edits are applied first so the drawing globals read the new current values; without
// ProgramOptions only the tree changes.
void ApplyEditedOptions(TtreePrList& root) {
    root.ApplyEdits();
    if (TProgramOptions* options = ProgramOptions())
        options->ApplyToDrawingGlobals();
}

} // namespace korvane
