// The page's modules run in a browser, its Emscripten library inside the
// program's glue, its tests and benchmarks in Node.
import js from "@eslint/js";
import globals from "globals";

export default [
  js.configs.recommended,
  {
    files: ["src/host/web/page/**/*.js"],
    languageOptions: { sourceType: "module", globals: { ...globals.browser } },
  },
  {
    files: ["src/host/web/page/library_palominka.js"],
    languageOptions: {
      sourceType: "script",
      globals: {
        ...globals.browser,
        mergeInto: "readonly",
        LibraryManager: "readonly",
        Asyncify: "readonly",
        Module: "readonly",
        HEAPU8: "readonly",
        HEAP32: "readonly",
        UTF8ToString: "readonly",
      },
    },
  },
  {
    files: ["tests/web/**/*.js", "bench/web/**/*.js"],
    languageOptions: {
      sourceType: "commonjs",
      // What the tests hand to page.evaluate runs in the page, beside its objects.
      globals: { ...globals.node, ...globals.browser, palominkaPage: "readonly", Module: "readonly" },
    },
  },
  {
    rules: {
      "no-unused-vars": ["error", { args: "none", caughtErrors: "none" }],
      // A browser that refuses storage or a pointer capture leaves nothing to do.
      "no-empty": ["error", { allowEmptyCatch: true }],
    },
  },
];
