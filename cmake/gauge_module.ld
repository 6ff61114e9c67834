/* How every gauge module, and every library `make bench` measures one
   against, is laid out: in as few sections as the image can have while each
   byte keeps the protection it would have in GNU ld's usual layout. A loader
   pays for each section at every load; under Wine each one is mapped, read
   and protected on its own, and the usual layout gives a module eight. Here
   there are seven:

     .rsrc   the bitmaps and the version block. First, so that every library
             made from the same resource script has them at the same place,
             in the file and in memory.
     .text   code: executable, read-only, and nothing else, so that the host
             can tell code from records.
     .rdata  constants: read-only.
     .data   everything writable: the records that the host writes and the
             module's own state (zero-initialised data included, stored as
             zeros).
     .idata  the import tables that the loader fills. ld finds the import
             directory by this section's name, and newer binutils (Debian
             13's) make a section of that name read-only, so the writable
             records cannot share it.
     .edata  the export directory, which ld also finds by name.
     .reloc  the base relocations, likewise.

   Nothing is both writable and executable. Any input section this script
   does not place fails the link (--orphan-handling=error) rather than adding
   a section of its own. */
OUTPUT_FORMAT(pei-i386)
SECTIONS
{
  . = __image_base__ + __section_alignment__;

  .rsrc BLOCK(__section_alignment__) : SUBALIGN(4)
  {
    KEEP (*(.rsrc))
    KEEP (*(.rsrc$*))
  }

  .text BLOCK(__section_alignment__) :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    /* Nothing runs static constructors or destructors in a module: it has
       no language runtime. The assertion below turns one into an error. */
    __static_initialisers_start = .;
    KEEP (*(.ctors .ctors.* .ctor .dtors .dtors.* .dtor))
    __static_initialisers_end = .;
  }
  ASSERT(__static_initialisers_end == __static_initialisers_start,
         "a gauge module has static constructors or destructors, which nothing would run")

  .rdata BLOCK(__section_alignment__) :
  {
    *(.rdata)
    *(SORT(.rdata$*))
  }

  .data BLOCK(__section_alignment__) :
  {
    *(.data)
    *(SORT(.data$*))
    *(.bss)
    *(SORT(.bss$*))
    *(COMMON)
  }

  .idata BLOCK(__section_alignment__) :
  {
    /* The import descriptors, ended by a null one, then the lookup tables,
       the address table and the names, in the order ld's own script gives
       them. */
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    KEEP (SORT(*)(.idata$4))
    __IAT_start__ = .;
    KEEP (SORT(*)(.idata$5))
    __IAT_end__ = .;
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }

  .edata BLOCK(__section_alignment__) :
  {
    *(.edata)
  }

  .reloc BLOCK(__section_alignment__) :
  {
    *(.reloc)
  }

  /* Linker directives, notes and debugging information: modules are
     stripped, nothing of these reaches the file. */
  /DISCARD/ :
  {
    *(.drectve)
    *(.note.GNU-stack)
    *(.gnu.lto_*)
    *(.debug$S) *(.debug$T) *(.debug$F)
    *(.debug*) *(.zdebug*)
    *(.stab) *(.stabstr)
  }
}
