#pragma once
// Program-wide constants: the registered window messages through which the program's windows talk
// to each other, and the names of the program's folders and files. All are built during static
// initialisation and read-only afterwards. Folder names start with the separator so that they are
// appended to a folder.

#include "platform/core/Types.h"

// Registered window messages; every name is registered whether or not a window uses it.
extern const UINT WM_ALTRA_ISTANZA;   // instance probe of a second instance, answered by the main frame
extern const char* const ALTRA_ISTANZA_NAME; // its registered name, which crosses processes
extern const UINT WM_ALTRA_ISTANZA_2; // instance probes offered by the application base, not used
extern const UINT WM_ALTRA_ISTANZA_3;
extern const UINT WM_ALTRA_ISTANZA_4; // registered only
extern const UINT WM_ALTRA_ISTANZA_5; // registered only
extern const UINT WM_XCOMBOLIST_VK_RETURN;
extern const UINT WM_XCOMBOLIST_VK_ESCAPE;
extern const UINT WM_XCOMBOLIST_KEYDOWN;
extern const UINT WM_XCOMBOLIST_LBUTTONUP;
extern const UINT WM_XLISTCTRL_COMBO_SELECTION;
extern const UINT WM_XLISTCTRL_CHECKBOX_CLICKED;
extern const UINT WM_XLISTCTRL_BTN_LBUTTONDOWN;
extern const UINT WM_XLISTCTRL_CLICK_SELECTED;
extern const UINT WM_XTABCTRL_CLOSETAB;
extern const UINT WM_XTABCTRL_CAMBIATOTAB;
extern const UINT WM_ON_LOGO_CLICK;
extern const UINT WM_XBUTTON_CLICCATO;
extern const UINT WM_CUSTOM_LIST_CHANGED;
extern const UINT WM_MOD_DIMENSIONI;
extern const UINT WM_IMPOSTAZIONE;
extern const UINT WM_XLISTCTRLGEARCHART_BTN_LBUTTONDOWN;
extern const UINT WM_CAMBIATA_SELEZIONE_CAMPCIRC;
extern const UINT WM_TASTO_EDIT_CUSTOM;

// Math-channel files.
extern const char* const MATH_WORK_FILE;    // "QOR_OBMATH_2.ZMC"
extern const char* const MATH_DEFAULT_FILE; // "QOR_OBMATH_DEF.ZMC"
extern const char* const FOLDER_MATHCHANNELS;

// Hand-over lists.
extern const char* const KJS_SECTION_GENERAL;
extern const char* const KJS_KEY_NFILES;
extern const char* const KJS_KEY_PATH;
extern const char* const KJS_KEY_NAME;
extern const char* const KJS_KEY_NOTE;
extern const char* const KJS_FILE_RD; // "FileRD.kjs"

// Program sub-folders.
extern const char* const FOLDER_DATA;
extern const char* const FOLDER_TRACKS;
extern const char* const FOLDER_PROFILES;
extern const char* const FOLDER_CHANREPORT;
extern const char* const FOLDER_SPLITREPORT;
extern const char* const FOLDER_ENGINEANALYSIS;
extern const char* const FOLDER_XY;
extern const char* const FOLDER_DASHBOARD;
extern const char* const FOLDER_CARSETUP;
extern const char* const FOLDER_TIMECOMPARE;
extern const char* const FOLDER_SUSP_ANALYSIS;
extern const char* const FOLDER_TRACKREPORT;
extern const char* const FOLDER_HELP;
extern const char* const FOLDER_QOR_PRODUCTS;
extern const char* const FOLDER_ACROBATREADER;
extern const char* const FOLDER_CONTACT_US;
extern const char* const FOLDER_COLORS;
extern const char* const FOLDER_DATABASE;
extern const char* const FOLDER_LANGUAGES;
extern const char* const FOLDER_PICTURES;

// Pictures and files.
extern const char* const INSTRUMENT_LOGO_1; // the three instrument logos share one picture
extern const char* const INSTRUMENT_LOGO_2;
extern const char* const INSTRUMENT_LOGO_3;
extern const char* const GEAR_SETTINGS_FILE;
extern const char* const WEATHER_PICTURE_SUNNY;
extern const char* const WEATHER_PICTURE_PARTLY_CLOUDY;
extern const char* const WEATHER_PICTURE_CLOUDY;
extern const char* const WEATHER_PICTURE_NIGHT;
extern const char* const WEATHER_PICTURE_NONE; // other sky codes: no picture
extern const char* const VERSION_DATA_FILE;

// The maker's web site and support address.
extern const char* const MAKER_WEB_SITE;
extern const char* const MAKER_LINE;  // the About box's line naming the maker
extern const char* const SUPPORT_EMAIL_ADDRESS;
extern const char* const SUPPORT_EMAIL_ADDRESS_2;
