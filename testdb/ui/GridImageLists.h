#pragma once
// The run manager's tree grids cut their row and cell pictures from bitmap resources of 16-pixel
// pictures on a cyan key colour.

#include "platform/gdi/ImageList.h"

class CXSuperGridCtrl;

// Makes list from the bitmap resource; FALSE when the bitmap or the list cannot be made.
BOOL LoadGridImageList(CImageList& list, int bitmapId);

// Makes target anew as a copy of every picture of source, one by one; FALSE when it cannot.
BOOL CopyGridImageList(CImageList& source, CImageList& target);

// Gives a run-manager grid its row pictures (bitmap 131, which also set the row indent and height
// in cxImage and cyImage) and its cell pictures (bitmap 150); FALSE when they cannot be made.
BOOL SetUpGridImages(CXSuperGridCtrl& grid, CImageList& rows, CImageList& cells, int& cxImage, int& cyImage);
