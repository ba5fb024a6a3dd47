#pragma once
// What the run manager's form views do to the frame that holds them.

class CView;

// Shows the view's frame maximised. An MDI child is maximised through its MDI client, which keeps
// the next active child maximised too.
void ShowFrameMaximised(CView* view);
