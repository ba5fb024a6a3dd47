// Ids of the resources the window-layer tests compile.
#define IDD_RACE 100
#define IDC_LENGTH 1001
#define IDC_DRIVER 1002
#define IDR_RUNS 200
#define IDM_OPEN 40001
#define IDM_DELETE 40002
#define IDM_ZOOM_IN 40003
#define IDM_ZOOM_OUT 40004
#define IDS_GREETING 300
