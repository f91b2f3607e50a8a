<resources>
	<resource name="comics" type="resource_scene">
		<geometry name="shade" model="demo.plain" color="0 0 0 0.7" local="1024 0 0 0 768 0 0 0 1 512 384 20"/>
	</resource>
</resources>
