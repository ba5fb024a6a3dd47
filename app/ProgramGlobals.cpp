/*
 * Defines the program-wide message numbers and file names. Each message number comes from
 * RegisterWindowMessage during dynamic initialisation of this file, so every window and process in
 * the session that registers the same string gets the same number, which lets a second instance
 * reach the first. Code in another file's static initialisers may read a number before it is set
 * and then see 0. The strings are constant-initialised and ready from the start.
 */
#include "app/ProgramGlobals.h"

#include "platform/core/RegisteredMessages.h"

// A pointer to a literal is constant-initialised, so the registration below never sees this name
// unset.
const char* const ALTRA_ISTANZA_NAME = "ALTRA_ISTANZA-{C8884AAC-1321-4dc8-84F6-6469B59211AD}";
const UINT WM_ALTRA_ISTANZA = RegisterWindowMessage(ALTRA_ISTANZA_NAME);
// Changing any of these strings gives a new number, and a window listening for the old string no
// longer receives the message.
const UINT WM_ALTRA_ISTANZA_2 = RegisterWindowMessage("ALTRA_ISTANZA-{94168773-3B62-448d-94AA-44F0BE67245E}");
const UINT WM_ALTRA_ISTANZA_3 = RegisterWindowMessage("ALTRA_ISTANZA-{1ABF543D-EE80-4b10-A38B-7AD26646BC5C}");
const UINT WM_ALTRA_ISTANZA_4 = RegisterWindowMessage("ALTRA_ISTANZA-{486A8DC0-2AC0-4e9e-A2F9-733CFD495813}");
const UINT WM_ALTRA_ISTANZA_5 = RegisterWindowMessage("ALTRA_ISTANZA-{EBEBD341-249C-4CCB-B39D-223F8EFBB682}");
// Names without a unique suffix share their number with any program in the session that registers
// the same text.
const UINT WM_XCOMBOLIST_VK_RETURN = RegisterWindowMessage("WM_XCOMBOLIST_VK_RETURN");
const UINT WM_XCOMBOLIST_VK_ESCAPE = RegisterWindowMessage("WM_XCOMBOLIST_VK_ESCAPE");
const UINT WM_XCOMBOLIST_KEYDOWN = RegisterWindowMessage("WM_XCOMBOLIST_KEYDOWN");
const UINT WM_XCOMBOLIST_LBUTTONUP = RegisterWindowMessage("WM_XCOMBOLIST_LBUTTONUP");
const UINT WM_XLISTCTRL_COMBO_SELECTION = RegisterWindowMessage("WM_XLISTCTRL_COMBO_SELECTION");
const UINT WM_XLISTCTRL_CHECKBOX_CLICKED = RegisterWindowMessage("WM_XLISTCTRL_CHECKBOX_CLICKED");
const UINT WM_XLISTCTRL_BTN_LBUTTONDOWN = RegisterWindowMessage("WM_XLISTCTRL_BTN_LBUTTONDOWN");
const UINT WM_XLISTCTRL_CLICK_SELECTED = RegisterWindowMessage("WM_XLISTCTRL_CLICK_SELECTED");
const UINT WM_XTABCTRL_CLOSETAB =
    RegisterWindowMessage("WM_XTABCTRL_CLOSETAB-{824FF01D-5CE2-462f-BBBA-08D4E506ECEE}");
const UINT WM_XTABCTRL_CAMBIATOTAB =
    RegisterWindowMessage("WM_XTABCTRL_CAMBIATOTAB-{40BE459E-018B-4454-B544-C8605A183E9A}");
const UINT WM_ON_LOGO_CLICK = RegisterWindowMessage("WM_ON_LOGO_CLICK-{3A401365-2B0D-4ffd-860C-7F65599A7C71}");
const UINT WM_XBUTTON_CLICCATO =
    RegisterWindowMessage("WM_XBUTTON_CLICCATO-{74E2161E-2735-4535-8AAD-670E744F3947}");
const UINT WM_CUSTOM_LIST_CHANGED =
    RegisterWindowMessage("WM_CUSTOM_LIST_CHANGED-{FE482D80-CA80-4187-8986-9906AA73A3AC}");
const UINT WM_MOD_DIMENSIONI =
    RegisterWindowMessage("WM_MOD_DIMENSIONI-{04677020-A1F7-44b2-98D0-C100864542F9}");
const UINT WM_IMPOSTAZIONE = RegisterWindowMessage("WM_IMPOSTAZIONE-{04677020-A1F7-44b2-98D0-C100864542F9}");
const UINT WM_XLISTCTRLGEARCHART_BTN_LBUTTONDOWN =
    RegisterWindowMessage("WM_XLISTCTRLGEARCHART_BTN_LBUTTONDOWN-{4D353F56-37B0-4960-9CF8-ED12F568A050}");
const UINT WM_CAMBIATA_SELEZIONE_CAMPCIRC =
    RegisterWindowMessage("WM_CAMBIATA_SELEZIONE_CAMPCIRC-{C2600A65-8904-4514-9AC8-ED010BE8C5DC}");
const UINT WM_TASTO_EDIT_CUSTOM =
    RegisterWindowMessage("WM_TASTO_EDIT_CUSTOM-{C2600A65-8904-4514-9AC8-ED010BE8C5DC}");

// Bare file names with no separator, to be joined to a folder.
const char* const MATH_WORK_FILE = "QOR_OBMATH_2.ZMC";
const char* const MATH_DEFAULT_FILE = "QOR_OBMATH_DEF.ZMC";
const char* const FOLDER_MATHCHANNELS = "/MATHCHANNELS";

const char* const KJS_SECTION_GENERAL = "GENERAL";
const char* const KJS_KEY_NFILES = "NFILES";
const char* const KJS_KEY_PATH = "PATH";
const char* const KJS_KEY_NAME = "NAME";
const char* const KJS_KEY_NOTE = "NOTE";
const char* const KJS_FILE_RD = "FileRD.kjs";

// Each starts with '/', so a folder path plus FOLDER_DATA gives folder + "/DATA". DATABASE, HELP
// and CONTACT_US are also folders that RegisterProgramHomeContents fills.
const char* const FOLDER_DATA = "/DATA";
const char* const FOLDER_TRACKS = "/TRACKS";
const char* const FOLDER_PROFILES = "/PROFILES";
const char* const FOLDER_CHANREPORT = "/CHANREPORT";
const char* const FOLDER_SPLITREPORT = "/SPLITREPORT";
const char* const FOLDER_ENGINEANALYSIS = "/ENGINEANALYSIS";
const char* const FOLDER_XY = "/XY";
const char* const FOLDER_DASHBOARD = "/DASHBOARD";
const char* const FOLDER_CARSETUP = "/CARSETUP";
const char* const FOLDER_TIMECOMPARE = "/TIMECOMPARE";
const char* const FOLDER_SUSP_ANALYSIS = "/SUSP_ANALYSIS";
const char* const FOLDER_TRACKREPORT = "/TRACKREPORT";
const char* const FOLDER_HELP = "/HELP";
const char* const FOLDER_QOR_PRODUCTS = "/QOR_PRODUCTS";
const char* const FOLDER_ACROBATREADER = "/ACROBATREADER";
const char* const FOLDER_CONTACT_US = "/CONTACT_US";
const char* const FOLDER_COLORS = "/COLORS";
const char* const FOLDER_DATABASE = "/DATABASE";
const char* const FOLDER_LANGUAGES = "/LANGUAGES";
const char* const FOLDER_PICTURES = "/PICTURES";

// "kv0770_logo.jpg", the four sky pictures and VERSION_DATA_FILE are also names that
// RegisterProgramHomeContents copies into the program home, so a rename must be made in both
// places for the copied file to match.
const char* const INSTRUMENT_LOGO_1 = "kv0770_logo.jpg";
const char* const INSTRUMENT_LOGO_2 = "kv0770_logo.jpg";
const char* const INSTRUMENT_LOGO_3 = "kv0770_logo.jpg";
const char* const GEAR_SETTINGS_FILE = "INIGearSettings.ini";
const char* const WEATHER_PICTURE_SUNNY = "Sunny.jpg";
const char* const WEATHER_PICTURE_PARTLY_CLOUDY = "PartlyCloudy.jpg";
const char* const WEATHER_PICTURE_CLOUDY = "Cloudy.jpg";
const char* const WEATHER_PICTURE_NIGHT = "Night.jpg";
const char* const WEATHER_PICTURE_NONE = "";
const char* const VERSION_DATA_FILE = "QORsftwv.dll";

const char* const MAKER_WEB_SITE = "www.trov.example";
// Holds a '\n', so the text spans two lines.
const char* const MAKER_LINE = "Drag-racing run analysis.\nWritten by the Trov team.";
const char* const SUPPORT_EMAIL_ADDRESS = "support@trov.example";
const char* const SUPPORT_EMAIL_ADDRESS_2 = "support@trov.example";
