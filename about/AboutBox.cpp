/*
 * Runs the About window modally; the local guard's destructor empties content.Comment on return
 * and also when an error propagates.
 */
#include "AboutBox.h"

#include "AboutWindow.h"

void ShowAboutBox(HWND owner, AboutBoxContent& content, AboutActions& actions, HKEY systemInformationRoot) {
    struct EmptyCommentAtEnd {
        AboutBoxContent& content;
        ~EmptyCommentAtEnd() { content.Comment.clear(); }
    } emptyComment{content};
    AboutWindow window(content, actions, systemInformationRoot);
    window.ShowModal(owner);
}
