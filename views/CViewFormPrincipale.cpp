/*
 * Makes the empty form view creatable at run time.
 */
#include "views/CViewFormPrincipale.h"

// Lets the document template create the view by its runtime class.
IMPLEMENT_DYNCREATE(CViewFormPrincipale, CView)

void CViewFormPrincipale::OnDraw(CDC*) {}
