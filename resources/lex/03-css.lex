; Cascading style sheets.
[Language]
NAME=CSS
EXTENSIONS=css
DEFAULT_EXTENSION=css
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=CSS Style Sheet
INCLUDE_IN_LIST=1
LEXER=css
OUTLINE=css
LINE_COMMENT=
BLOCK_COMMENT_START=/*
BLOCK_COMMENT_END=*/

[Keywords]
; 0: CSS1 properties
0=background background-attachment background-color background-image background-position background-repeat
0=border border-bottom border-bottom-width border-color border-left border-left-width border-right
0=border-right-width border-style border-top border-top-width border-width clear color display float font
0=font-family font-size font-style font-variant font-weight height letter-spacing line-height list-style
0=list-style-image list-style-position list-style-type margin margin-bottom margin-left margin-right margin-top
0=padding padding-bottom padding-left padding-right padding-top text-align text-decoration text-indent
0=text-transform vertical-align white-space width word-spacing
; 1: pseudo-classes
1=active checked default disabled empty enabled first first-child first-of-type focus focus-visible
1=focus-within has hover in-range indeterminate invalid is lang last-child last-of-type left link not
1=nth-child nth-last-child nth-last-of-type nth-of-type only-child only-of-type optional out-of-range
1=placeholder-shown read-only read-write required right root target valid visited where
; 2: CSS2 properties
2=border-bottom-color border-bottom-style border-collapse border-left-color border-left-style
2=border-right-color border-right-style border-spacing border-top-color border-top-style bottom caption-side
2=clip content counter-increment counter-reset cursor direction empty-cells left max-height max-width
2=min-height min-width orphans outline outline-color outline-style outline-width overflow page-break-after
2=page-break-before page-break-inside position quotes right table-layout top unicode-bidi visibility widows
2=z-index
; 3: CSS3 properties
3=align-content align-items align-self animation animation-delay animation-direction animation-duration
3=animation-fill-mode animation-iteration-count animation-name animation-play-state animation-timing-function
3=aspect-ratio backdrop-filter backface-visibility background-clip background-origin background-size
3=border-image border-radius border-top-left-radius border-top-right-radius border-bottom-left-radius
3=border-bottom-right-radius box-shadow box-sizing column-count column-gap columns filter flex flex-basis
3=flex-direction flex-flow flex-grow flex-shrink flex-wrap gap grid grid-area grid-auto-columns grid-auto-flow
3=grid-auto-rows grid-column grid-row grid-template grid-template-areas grid-template-columns
3=grid-template-rows inset justify-content justify-items justify-self object-fit object-position opacity
3=order overflow-wrap overflow-x overflow-y perspective place-items pointer-events resize row-gap
3=scroll-behavior text-overflow text-shadow transform transform-origin transition transition-delay
3=transition-duration transition-property transition-timing-function user-select will-change word-break
3=word-wrap writing-mode
; 4: pseudo-elements
4=after backdrop before first-letter first-line marker placeholder selection

[Styles]
32=fore:#000000 back:#FFFFFF
0=fore:#000000
1=fore:#000080 bold
2=fore:#800000
3=fore:#800080
4=fore:#FF0000
5=fore:#000000
6=fore:#0000C0
7=fore:#FF0000
8=fore:#008080
9=fore:#808080 italic
10=fore:#800000 bold
11=fore:#FF0000 bold
12=fore:#800080 bold
13=fore:#A31515
14=fore:#A31515
15=fore:#0000C0
16=fore:#800000
17=fore:#0000C0
18=fore:#800080
19=fore:#0000C0
20=fore:#800080
21=fore:#800080
22=fore:#800080 bold
23=fore:#008080
