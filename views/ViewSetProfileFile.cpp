// The view profile file: XML with a Status root holding one View per slot, then the time window,
// cursor and tied flag. Elements are read in the order they are written; a missing one takes its
// default and numbers outside their range are clamped.

#include "views/ViewSetProfile.h"

#include "controls/IMarkup.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Modal.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Loads and saves the per-view display settings of a ViewSetProfile as XML text. LoadProfiles
// reads the whole file, cuts it at the first zero byte, converts it from code page 1252 to UTF-8
// and hands it to ReadProfilesText, which walks each View element into ReadView. SaveProfiles and
// WriteProfilesText build the same tree through WriteStatus and WriteView. Readers and writers
// move one markup cursor in and out of elements with IntoElement and OutOfElement, so both sides
// must visit the elements in the same order. A file that exists but cannot be read is recorded in
// m_unreadFile, and SaveProfiles then declines to write over that path.
constexpr const char* DECLARATION = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// Lets unique_ptr free the markup through DeleteMarkup, so the early returns in the loaders and
// savers do not leak it.
struct MarkupDeleter
{
    void operator()(IMarkup* markup) const { DeleteMarkup(markup); }
};
using MarkupPtr = std::unique_ptr<IMarkup, MarkupDeleter>;

// Stores a boolean element in a BYTE field as exactly 0 or 1; value starts at def, which GetBool
// also receives as its default.
void ReadFlag(IMarkup* markup, BYTE& field, const char* name, bool def)
{
    bool value = def;
    markup->GetBool(value, name, def);
    field = value ? 1 : 0;
}

// Enters the named child when it is there, runs read and leaves it.
template <class Read>
void ReadGroup(IMarkup* markup, const char* name, Read read)
{
    if (!markup->FindElement(name))
        return;
    markup->IntoElement();
    read();
    markup->OutOfElement();
}

// Always adds the element, even if write adds no children, so the matching ReadGroup finds it and
// enters it.
template <class Write>
void WriteGroup(IMarkup* markup, const char* name, Write write)
{
    markup->AddElement(name);
    markup->IntoElement();
    write();
    markup->OutOfElement();
}

// A default-constructed PlotColours supplies each colour's default; const_cast is only there to
// call Fields on the const defaults, and the loop only reads through defaultFields.
void ReadColours(IMarkup* markup, PlotColours& colours)
{
    const PlotColours defaults;
    auto fields = colours.Fields();
    auto defaultFields = const_cast<PlotColours&>(defaults).Fields();
    for (int i = 0; i < PlotColours::COUNT; ++i)
        markup->GetColor(*fields[i], PlotColours::NAMES[i], *defaultFields[i]);
}

// Writes the COUNT colours under NAMES in the same index order that ReadColours reads them back.
void WriteColours(IMarkup* markup, const PlotColours& colours)
{
    auto fields = const_cast<PlotColours&>(colours).Fields();
    for (int i = 0; i < PlotColours::COUNT; ++i)
        markup->AddColor(PlotColours::NAMES[i], *fields[i]);
}

} // namespace

// Reads one View's elements into slot v; preset is shared across all slots and handed to each
// CStoredMeas built here.
void ViewSetProfile::ReadView(IMarkup* markup, int v, int& preset)
{
    // Only slot 0 defaults to used, so a file without Used elements shows a single view;
    // NUsedViews was reset to 0 by ReadProfilesText before the first slot.
    ReadFlag(markup, Used[v], "Used", v == 0);
    if (Used[v] != 0)
        ++NUsedViews;
    markup->GetInt(GraphType[v], "GraphType", 0, 0, 2);
    markup->GetInt(Placement[v], "Placement", 1, 0, 2);
    markup->GetInt(PlotType[v], "PlotType", 0, 0, 1);
    ReadColours(markup, ViewColours[v]);
    ReadColours(markup, PrintColours[v]);
    ReadFlag(markup, ChannelsTags[v], "ChannelsTags", false);
    ReadFlag(markup, bPerRun[v], "bPerRun", false);
    ReadFlag(markup, b3D[v], "b3D", false);
    ReadFlag(markup, b3DUseGreater[v], "b3DUseGreater", false);
    ReadFlag(markup, b3DUseLower[v], "b3DUseLower", false);
    // The band count the plot settings offer, so a chosen count survives a restart.
    markup->GetInt(NBands3D[v], "NBands3D", CStoredMeas::BAND_COUNT, 2, CStoredMeas::BAND_COUNT);
    markup->GetString(ViewName[v], "ViewName", "Measures Graph");
    // The colour's current value is its own default, so a missing RunCol0 or RunCol1 leaves the
    // slot's colour as it was before reading.
    markup->GetColor(RunCol0[v], "RunCol0", RunCol0[v]);
    markup->GetColor(RunCol1[v], "RunCol1", RunCol1[v]);
    ReadGroup(markup, "Time", [&] {
        markup->GetInt(LineWidth[v], "LineWidth", 3, 1, 10);
        markup->GetInt(CursorWidth[v], "CursorWidth", 0, 0, 3);
        ReadFlag(markup, RateWithDelta[v], "RateWithDelta", false);
        ReadFlag(markup, SegmentBolding[v], "SegmentBolding", true);
        ReadFlag(markup, ShiftRPM[v], "ShiftRPM", true);
        ReadFlag(markup, RPM_SHAFT[v], "RPM_SHAFT", true);
        ReadFlag(markup, CarReaction[v], "CarReaction", true);
        ReadFlag(markup, ShowET[v], "ShowET", true);
    });
    ReadGroup(markup, "XY", [&] {
        ReadGroup(markup, "MeasureX1", [&] { MeasureX1[v].ReadXml(markup); });
        ReadGroup(markup, "MeasureX2", [&] { MeasureX2[v].ReadXml(markup); });
        markup->GetInt(CirclesDim[v], "CirclesDim", 3, 2, 20);
        markup->GetInt(LineDim[v], "LineDim", 1, 1, 9);
        markup->GetInt(DotsDim[v], "DotsDim", 3, 2, 20);
        markup->GetInt(DrawType[v], "DrawType", 1, 0, 2);
    });
    ReadGroup(markup, "Histogram", [&] {
        markup->GetInt(HistoType[v], "HistoType", 0, 0, 1);
        markup->GetInt(NBeans[v], "NBeans", 15, 3, 50);
    });
    ReadGroup(markup, "3D", [&] { ReadGroup(markup, "Measure3D1", [&] { Measure3D1[v].ReadXml(markup); }); });
    // The preset only colours a measure whose colour elements are missing.
    while (markup->FindElement("StoredMeasure")) {
        markup->IntoElement();
        const CStoredMeas measure(preset, markup);
        StoreMeasure(v, measure.nome, &measure);
        markup->OutOfElement();
        ++preset;
    }
    markup->GetInt(preset, "NChannels", 0, 0, 1000);
    // Runs last, after every stored measure of the slot has been added.
    EnforceShownLimits(v);
}

void ViewSetProfile::ReadProfilesText(const char* text)
{
    MarkupPtr markup(CreateMarkup(DECLARATION));
    if (!markup)
        return;
    markup->SetDocument(text);
    // With no name, this moves to the first top-level element, the Status root, so the View
    // searches below are made among its children.
    markup->FindElement();
    markup->IntoElement();
    NUsedViews = 0;
    int preset = 0;
    // At most NViews slots are read: with NViews 4 and two View elements, slots 2 and 3 keep their
    // values, and a fifth View element would be ignored.
    for (int v = 0; v < NViews && markup->FindElement("View"); ++v) {
        markup->IntoElement();
        ReadView(markup.get(), v, preset);
        markup->OutOfElement();
    }
    // A TimeWindow of 50000 in the file reads as 20000, and a missing one as 10000.
    markup->GetULong(TimeWindow, "TimeWindow", 10000, 2000, 20000);
    markup->GetFloat(Cursor, "Cursor", 0.1f, 0.0f, 1.0f);
    ReadFlag(markup.get(), Tied, "Tied", true);
}

void ViewSetProfile::LoadProfiles()
{
    std::string bytes;
    if (!platform::core::ReadWholeFile(FilePath.str(), bytes)) {
        // A missing file is the first start; any other failure hides the racer's settings.
        const int error = errno;
        if (error != ENOENT)
            KeepUnreadFile(error);
        return;
    }
    bytes.resize(strnlen(bytes.data(), bytes.size())); // the text ends at the first zero byte
    // The declaration names ISO-8859-1, but the bytes are treated as code page 1252 and converted
    // to UTF-8 before parsing.
    ReadProfilesText(platform::core::Cp1252ToUtf8(bytes).c_str());
}

// Writes the elements of slot v in the order ReadView reads them, so a saved file loads back into
// the same slot.
void ViewSetProfile::WriteView(IMarkup* markup, int v) const
{
    markup->AddBool("Used", Used[v] != 0);
    markup->AddInt("GraphType", GraphType[v]);
    markup->AddInt("Placement", Placement[v]);
    markup->AddInt("PlotType", PlotType[v]);
    WriteColours(markup, ViewColours[v]);
    WriteColours(markup, PrintColours[v]);
    markup->AddBool("ChannelsTags", ChannelsTags[v] != 0);
    markup->AddBool("bPerRun", bPerRun[v] != 0);
    markup->AddBool("b3D", b3D[v] != 0);
    markup->AddBool("b3DUseGreater", b3DUseGreater[v] != 0);
    markup->AddBool("b3DUseLower", b3DUseLower[v] != 0);
    markup->AddInt("NBands3D", NBands3D[v]);
    markup->AddString("ViewName", ViewName[v].GetString());
    markup->AddColor("RunCol0", RunCol0[v]);
    markup->AddColor("RunCol1", RunCol1[v]);
    WriteGroup(markup, "Time", [&] {
        markup->AddInt("LineWidth", LineWidth[v]);
        markup->AddInt("CursorWidth", CursorWidth[v]);
        markup->AddBool("RateWithDelta", RateWithDelta[v] != 0);
        markup->AddBool("SegmentBolding", SegmentBolding[v] != 0);
        markup->AddBool("ShiftRPM", ShiftRPM[v] != 0);
        markup->AddBool("RPM_SHAFT", RPM_SHAFT[v] != 0);
        markup->AddBool("CarReaction", CarReaction[v] != 0);
        markup->AddBool("ShowET", ShowET[v] != 0);
    });
    WriteGroup(markup, "XY", [&] {
        WriteGroup(markup, "MeasureX1", [&] { MeasureX1[v].WriteXml(markup); });
        WriteGroup(markup, "MeasureX2", [&] { MeasureX2[v].WriteXml(markup); });
        markup->AddInt("CirclesDim", CirclesDim[v]);
        markup->AddInt("LineDim", LineDim[v]);
        markup->AddInt("DotsDim", DotsDim[v]);
        markup->AddInt("DrawType", DrawType[v]);
    });
    WriteGroup(markup, "Histogram", [&] {
        markup->AddInt("HistoType", HistoType[v]);
        markup->AddInt("NBeans", NBeans[v]);
    });
    WriteGroup(markup, "3D", [&] { WriteGroup(markup, "Measure3D1", [&] { Measure3D1[v].WriteXml(markup); }); });
    int written = 0;
    // GetNext advances at before Find is called, so a name with no stored measure is skipped
    // without stalling the loop.
    for (POSITION at = StoredNames[v].GetHeadPosition(); at != nullptr;) {
        const CStoredMeas* m = Find(v, StoredNames[v].GetNext(at));
        if (m == nullptr)
            continue;
        WriteGroup(markup, "StoredMeasure", [&] { m->WriteXml(markup); });
        ++written;
    }
    // NChannels counts the measures actually written, which is less than the number of names when
    // some are skipped.
    markup->AddInt("NChannels", written);
}

CString ViewSetProfile::WriteProfilesText() const
{
    MarkupPtr markup(CreateMarkup(DECLARATION));
    // Here a missing markup object raises a memory exception, while SaveProfiles simply returns
    // without saving.
    if (!markup)
        AfxThrowMemoryException();
    WriteStatus(markup.get());
    CString text;
    markup->GetIndentedDocument(text);
    return text;
}

void ViewSetProfile::WriteStatus(IMarkup* markup) const
{
    // All NViews slots are written, used or not, each as its own View element under the Status
    // root.
    markup->AddElement("Status");
    markup->IntoElement();
    for (int v = 0; v < NViews; ++v)
        WriteGroup(markup, "View", [&] { WriteView(markup, v); });
    markup->AddULong("TimeWindow", TimeWindow);
    markup->AddFloat("Cursor", Cursor);
    markup->AddBOOL("Tied", Tied != 0);
    markup->OutOfElement();
}

// Records the unread path so SaveProfiles skips it; saving resumes once FilePath names a different
// file.
void ViewSetProfile::KeepUnreadFile(int osError)
{
    m_unreadFile = FilePath;
    CString text;
    text.Format("The view profiles could not be read from %s: %s.\nThe views start from their defaults, "
                "and the file is kept as it is.",
                FilePath.GetString(), std::strerror(osError));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ViewSetProfile::SaveProfiles()
{
    // Leaves the unread file untouched instead of replacing it with default settings.
    if (!m_unreadFile.IsEmpty() && m_unreadFile == FilePath)
        return;
    MarkupPtr markup(CreateMarkup(DECLARATION));
    if (!markup)
        return;
    WriteStatus(markup.get());
    // The file is written beside the old one and renamed over it, so a failure leaves the old
    // profiles whole; it is reported here because the document saves while it closes.
    try {
        markup->SaveFile(FilePath);
    } catch (CFileException* error) {
        CString text;
        text.Format("The view profiles could not be saved to %s: %s.", FilePath,
                    std::strerror(static_cast<int>(error->m_lOsError)));
        // An MFC exception caught by pointer must be freed with Delete; the message text was
        // already built from it.
        error->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}
