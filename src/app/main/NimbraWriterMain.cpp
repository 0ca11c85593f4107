// The program's entry point: the application object does the rest.
#include <wx/app.h>

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
