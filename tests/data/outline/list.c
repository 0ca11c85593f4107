/*
 * Declares a macro, a struct, a typedef, a union and two functions, with closing braces inside a
 * string and a character literal.
 */
#include <stdlib.h>
#define MAX(a, b) \
    ((a) > (b) ? (a) : (b)) {
struct node { struct node *next; int value; };
typedef struct { int x; } point;
union value { int i; float f; };
static struct node *push(struct node *head, int value)
{
    struct node n = { 0 };
    const char *s = "}";
    char c = '}';
    return head;
}
int main(void) { return 0; }
