; C and C++ sources and headers.
[Language]
NAME=C/C++
EXTENSIONS=c cpp cc cxx c++ h hpp hh hxx h++ inl ipp
DEFAULT_EXTENSION=cpp
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=C/C++ File
INCLUDE_IN_LIST=1
LEXER=cpp
OUTLINE=cpp
LINE_COMMENT=//
BLOCK_COMMENT_START=/*
BLOCK_COMMENT_END=*/

[Keywords]
; 0: keywords
0=alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
0=co_await co_return co_yield compl concept const const_cast consteval constexpr constinit continue decltype
0=default delete do double dynamic_cast else enum explicit export extern false final float for friend goto if
0=import inline int long module mutable namespace new noexcept not not_eq nullptr operator or or_eq override
0=private protected public register reinterpret_cast requires restrict return short signed sizeof static
0=static_assert static_cast struct switch template this thread_local throw true try typedef typeid typename
0=union unsigned using virtual void volatile wchar_t while xor xor_eq
0=_Alignas _Alignof _Atomic _Bool _Complex _Generic _Imaginary _Noreturn _Static_assert _Thread_local
; 1: standard types and names
1=FILE int8_t int16_t int32_t int64_t intptr_t ptrdiff_t size_t ssize_t uint8_t uint16_t uint32_t uint64_t
1=uintptr_t std string wstring vector map set unordered_map unordered_set list deque array pair tuple optional
1=variant span string_view unique_ptr shared_ptr weak_ptr function thread mutex
; 2: documentation comment tags
2=a addtogroup author brief bug c class code date def deprecated defgroup details dir else endcode endif
2=enum example exception file fn if ifnot ingroup internal li link mainpage name namespace note overload p
2=page par param post pre private property protected public ref remark remarks return returns retval sa
2=section see since struct subsection test throw throws todo tparam typedef union var version warning
; 5: task markers in comments
5=TODO FIXME XXX HACK NOTE

[Styles]
32=fore:#000000 back:#FFFFFF
0=fore:#000000
1=fore:#008000 italic
2=fore:#008000 italic
3=fore:#008080 italic
4=fore:#FF8000
5=fore:#0000FF bold
6=fore:#A31515
7=fore:#A31515
8=fore:#800080
9=fore:#808000
10=fore:#000000
11=fore:#000000
12=fore:#000000 back:#FFD0D0
13=fore:#A31515
15=fore:#008080 italic
16=fore:#2B91AF
17=fore:#008080 bold
18=fore:#FF0000
19=fore:#2B91AF
20=fore:#A31515
21=fore:#A31515
23=fore:#008000 italic
26=fore:#FF0000 bold
27=fore:#FF00FF
