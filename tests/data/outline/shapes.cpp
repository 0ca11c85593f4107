/*
 * Gathers C++ declaration forms in one namespace: a struct, an exported derived class with
 * constructor, virtual, static and operator members, a template split over two lines, an
 * out-of-class destructor, a scoped enum and braces inside a comment, raw string and character
 * literal, then a main with a loop and a lambda.
 */
#include <vector>
#include "a.h"
namespace nw::x {
// comment { with brace
struct Point { int x; int y; };
class EXPORT Shape : public Base {
public:
    Shape(int a) : m_a{a}, m_b(2) { }
    virtual ~Shape() = default;
    int Area() const override { return 0; }
    static Shape* Make(const char* s = "{") { return nullptr; }
    bool operator==(const Shape& o) const { return true; }
};
template <typename T> T Max(T a,
                            T b) { if (a > b) { return a; } return b; }
Shape::~Shape() { }
enum class Color : int { Red, Green };
auto raw = R"x(}{)x";
char c = '{';
}
int main(int argc, char** argv)
{
    for (int i = 0; i < 3; ++i) { }
    auto f = [](int x) { return x; };
    return 0;
}
