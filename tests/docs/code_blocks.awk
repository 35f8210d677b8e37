# Writes the C blocks of a Markdown page to `output`, so that the compiler names the page's lines.
/^```$/ { inside = 0 }
inside { print > output }
/^```c$/ { inside = 1; printf "#line %d \"%s\"\n", NR + 1, FILENAME > output }
