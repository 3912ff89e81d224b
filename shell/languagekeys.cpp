/*
 * Answers, for the number of a language key, where its text belongs, and holds the two forward
 * tables behind that answer. One table lists a key for each message position; the other pairs a
 * key with a component, a property and a built-in text. The first call of TargetOfKey walks both
 * and stores the reverse direction in an array indexed by key; later calls only check the range
 * and copy one entry. A change to a table therefore needs no change in the lookup, as long as its
 * keys stay below kLanguageKeyCount.
 */
#include "shell/languagekeys.h"

namespace tessera {

namespace {

// The inverse of the two key tables, built once.
struct KeyTargets {
  // Fills the map in two passes, one over each table, and each pass writes only its own member.
  // The other member keeps its -1, which is how a caller tells the two kinds of target apart. No
  // key stands twice in the tables below, neither within one nor across both, so no entry is
  // overwritten or ends with both members set. A key added by hand has to keep to that: a repeat
  // within one table would silently leave the last place as the target.
  KeyTargets() {
    // Position and key number agree only at the start. Positions 0 to 49 hold keys 0 to 49, but
    // position 50 holds key 95, because keys 50 to 94 belong to the main window. The keys do not
    // even rise throughout: position 206 holds key 125 and position 278 holds key 322, so an
    // offset per range could not replace this loop.
    for (int p = 0; p < kMessageCount; ++p) {
      const int key = kMessageKeys[static_cast<size_t>(p)];
      // The bounds are tested before the cast, since a negative key turned into size_t would
      // become a huge index. A key out of range is passed over without a message, and its position
      // is then not reachable through TargetOfKey. For p = 50 the key is 95, so byKey[95].Position
      // becomes 50.
      if (key >= 0 && key < kLanguageKeyCount) byKey[static_cast<size_t>(key)].Position = p;
    }
    // What is stored is the row in kMainWindowKeys, not the key. Row 0 holds key 50 and row 44 key
    // 94; row 45 then jumps to key 284, and the last row, 53, holds key 388.
    for (int i = 0; i < kMainWindowKeyCount; ++i) {
      const int key = kMainWindowKeys[static_cast<size_t>(i)].Key;
      // One component can own two keys: FileOpenItem has key 51 for its caption and key 78 for its
      // hint. Each key gets its own entry, here rows 1 and 28, so the property to set is read from
      // the row.
      if (key >= 0 && key < kLanguageKeyCount) byKey[static_cast<size_t>(key)].MainWindowIndex = i;
    }
  }
  // Needs no initialiser, because the member defaults of KeyTarget put -1 in every entry before
  // the constructor's body runs. Zero could not serve as the blank, since 0 is a real position and
  // a real row.
  std::array<KeyTarget, kLanguageKeyCount> byKey;
};

}  // namespace

KeyTarget TargetOfKey(int key) {
  // Built on the first call; the language makes other threads wait until that is done. Both tables
  // consist of constants, so they are complete even if the first call comes while other static
  // objects are still being constructed.
  static const KeyTargets targets;
  // 414 is the last number accepted; -1 and 415 give a target with -1 in both members. Callers
  // must test a member before using it as an index.
  if (key < 0 || key >= kLanguageKeyCount) return {};
  // Key 320 gives MainWindowIndex 46 and Position -1, key 414 gives Position 360 and
  // MainWindowIndex -1.
  return targets.byKey[static_cast<size_t>(key)];
}

// The key tables and the built-in texts of the main window's menus and tool buttons
// (Windows-1252 bytes). Generated once from the table of default texts; edit by hand only to
// correct a text.

// clang-format off

const std::array<int, kMessageCount> kMessageKeys = {{
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,    11,
    12,    13,    14,    15,    16,    17,    18,    19,    20,    21,    22,    23,
    24,    25,    26,    27,    28,    29,    30,    31,    32,    33,    34,    35,
    36,    37,    38,    39,    40,    41,    42,    43,    44,    45,    46,    47,
    48,    49,    95,    96,    97,    98,    99,    100,    101,    102,    103,    104,
    105,    106,    107,    108,    109,    110,    111,    112,    113,    114,    115,    116,
    117,    118,    119,    120,    121,    122,    123,    124,    126,    127,    128,    129,
    130,    131,    132,    133,    134,    135,    136,    137,    138,    139,    140,    141,
    142,    143,    144,    145,    146,    147,    148,    149,    150,    151,    152,    153,
    154,    155,    156,    157,    158,    159,    160,    161,    162,    163,    164,    165,
    166,    167,    168,    169,    170,    171,    172,    173,    174,    175,    176,    177,
    178,    179,    180,    181,    182,    183,    184,    185,    186,    187,    188,    189,
    190,    191,    192,    193,    194,    195,    196,    197,    198,    199,    200,    201,
    202,    203,    204,    205,    206,    207,    208,    209,    210,    211,    212,    213,
    214,    215,    216,    217,    218,    219,    220,    221,    222,    223,    224,    225,
    226,    227,    228,    229,    230,    231,    232,    233,    234,    235,    236,    237,
    238,    239,    240,    241,    242,    243,    244,    245,    246,    247,    248,    249,
    250,    251,    125,    252,    253,    254,    255,    256,    257,    258,    259,    260,
    261,    262,    263,    264,    265,    266,    267,    268,    269,    270,    271,    272,
    273,    274,    275,    276,    277,    278,    279,    280,    281,    282,    283,    285,
    286,    287,    288,    289,    290,    291,    292,    293,    294,    295,    296,    297,
    298,    299,    300,    301,    302,    303,    304,    305,    306,    307,    308,    309,
    310,    311,    312,    313,    314,    315,    316,    317,    318,    319,    321,    323,
    324,    325,    322,    328,    329,    330,    331,    332,    333,    335,    336,    337,
    338,    339,    340,    341,    342,    343,    344,    345,    346,    347,    348,    349,
    350,    351,    352,    353,    354,    355,    356,    357,    358,    359,    360,    361,
    362,    363,    364,    365,    366,    367,    368,    369,    370,    371,    372,    373,
    374,    375,    376,    377,    378,    379,    380,    381,    382,    383,    384,    389,
    390,    391,    392,    393,    394,    395,    396,    397,    398,    399,    400,    401,
    402,    403,    404,    405,    406,    407,    408,    409,    410,    411,    412,    413,
    414,
}};

// Captions and hints of the main window's menu items and tool buttons that language keys set.
const std::array<MainWindowKey, kMainWindowKeyCount> kMainWindowKeys = {{
    {50, "File1", TextProperty::Caption, "&Archivo"},
    {51, "FileOpenItem", TextProperty::Caption, "&Abrir..."},
    {52, "FileSaveAsItem", TextProperty::Caption, "&Guardar como..."},
    {53, "FileExitItem", TextProperty::Caption, "&Salir"},
    {54, "Edicin1", TextProperty::Caption, "&Edici\xF3n"},
    {55, "Borrarnodo1", TextProperty::Caption, "&Borrar nodo"},
    {56, "Nuevodirectorio1", TextProperty::Caption, "&Nuevo directorio..."},
    {57, "Extraercondescompresion1", TextProperty::Caption, "&Extraer con descompresi\xF3n"},
    {58, "Insertarconcompresin1", TextProperty::Caption, "&Insertar con compresi\xF3n"},
    {59, "Extraersindescompresion1", TextProperty::Caption, "E&xtraer sin descompresi\xF3n"},
    {60, "Insertarsincompresin1", TextProperty::Caption, "In&sertar sin compresi\xF3n"},
    {61, "Editordetiposdeletra1", TextProperty::Caption, "Editor de &tipos de letra"},
    {62, "EditorHexadecimaltrasdescompresin1", TextProperty::Caption, "Editor Hexadecimal con descompresi\xF3n"},
    {63, "EditorHexadecimalsindescompresion1", TextProperty::Caption, "Editor Hexadecimal sin descompresi\xF3n"},
    {64, "Importarordendearchivos1", TextProperty::Caption, "Importar orden de archivos"},
    {65, "Exportarordendearchivos1", TextProperty::Caption, "Exportar orden de archivos"},
    {66, "Configuracin1", TextProperty::Caption, "&Configuraci\xF3n"},
    {67, "iposdeletra1", TextProperty::Caption, "&Tipos de letra"},
    {68, "Idioma1", TextProperty::Caption, "Idioma"},
    {69, "abladelongitudesalprincipio1", TextProperty::Caption, "T&abla de longitudes al principio"},
    {70, "Usararchivosexternos1", TextProperty::Caption, "&Usar archivos externos"},
    {71, "Ventana1", TextProperty::Caption, "&Ventana"},
    {72, "Cascada1", TextProperty::Caption, "&Cascada"},
    {73, "Minimizartodas1", TextProperty::Caption, "&Minimizar todas"},
    {74, "Restaurartodas1", TextProperty::Caption, "&Restaurar todas"},
    {75, "Cerrartodas1", TextProperty::Caption, "&Cerrar todas"},
    {76, "Help1", TextProperty::Caption, "A&yuda"},
    {77, "HelpAboutItem", TextProperty::Caption, "&Acerca de..."},
    {78, "FileOpenItem", TextProperty::Hint, "Abrir un archivo de firmware o un parche"},
    {79, "FileSaveAsItem", TextProperty::Hint, "Guardar el firmware o parche"},
    {80, "FileExitItem", TextProperty::Hint, "Salir de Tessera"},
    {81, "Borrarnodo1", TextProperty::Hint, "Borrar el nodo seleccionado"},
    {82, "Nuevodirectorio1", TextProperty::Hint, "Crear un nuevo directorio"},
    {83, "Extraercondescompresion1", TextProperty::Hint, "Extraer el nodo seleccionado con descompresi\xF3n"},
    {84, "Insertarconcompresin1", TextProperty::Hint, "Insertar un nodo con compresi\xF3n"},
    {85, "Extraersindescompresion1", TextProperty::Hint, "Extraer el nodo seleccionado sin descompresi\xF3n"},
    {86, "Insertarsincompresin1", TextProperty::Hint, "Insertar un nodo sin compresi\xF3n"},
    {87, "Editordetiposdeletra1", TextProperty::Hint, "Editar los tipos de letra del firmware"},
    {88, "EditorHexadecimaltrasdescompresin1", TextProperty::Hint, "Editar hexadecimalmente con descompresion"},
    {89, "EditorHexadecimalsindescompresion1", TextProperty::Hint, "Editar hexadecimalmente sin descompresion"},
    {90, "Importarordendearchivos1", TextProperty::Hint, "Importar orden de archivos"},
    {91, "Exportarordendearchivos1", TextProperty::Hint, "Exportar orden de archivos"},
    {92, "abladelongitudesalprincipio1", TextProperty::Hint, "Buscar la tabla de longitudes al principio del archivo externo del tipo de letra"},
    {93, "Usararchivosexternos1", TextProperty::Hint, "Usar archivos externos en lugar de los tipos de letra internos del firmware"},
    {94, "HelpAboutItem", TextProperty::Hint, "Informaci\xF3n sobre los autores de Tessera"},
    {284, "Limitarpanelescon183elementos1", TextProperty::Caption, "No guardar paneles con mas de 183 elementos"},
    {320, "Buscar1", TextProperty::Caption, "Buscar..."},
    {326, "Cambiaraminusculascuandoseimportanarchivos1", TextProperty::Caption, "Cambiar a minusculas cuando se importan archivos"},
    {327, "Abrirresultadosdebusqueda1", TextProperty::Caption, "Abrir resultados de busqueda autom\xE1ticamente"},
    {334, "Comprimirinsertandoarchivosdesdetslozub1", TextProperty::Caption, "Comprimir insertando archivos desde *.tsl o *.zub"},
    {385, "ToolButton29", TextProperty::Hint, "Inserta lista de tipos de letra..."},
    {386, "ToolButton30", TextProperty::Hint, "Extrae lista de tipos de letra..."},
    {387, "ToolButton26", TextProperty::Hint, "Extraer todo el c\xF3" "digo..."},
    {388, "ToolButton28", TextProperty::Hint, "Comparar firmwares..."},
}};

// clang-format on

}  // namespace tessera
